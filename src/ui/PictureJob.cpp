#include "ui/PictureJob.h"

#include <chrono>
#include <utility>

#include "ui/Worker.h"

namespace trv {

std::shared_ptr<PictureJob> PictureJob::Start(Maker make, int width, int height) {
  auto job = std::make_shared<PictureJob>(std::move(make), width, height);
  RunInBackground([weak = std::weak_ptr<PictureJob>(job)] {
    if (std::shared_ptr<PictureJob> held = weak.lock()) held->Run();
  });
  return job;
}

PictureJob::PictureJob(Maker make, int width, int height)
    : make_(std::move(make)), width_(width), height_(height) {}

void PictureJob::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (begun_) return;
    begun_ = true;
  }
  std::string why;
  QImage picture = make_ ? make_(why) : QImage();
  if (picture.width() != width_ || picture.height() != height_) {
    picture = QImage(width_, height_, QImage::Format_RGB32);
    picture.fill(Qt::black);
  } else if (picture.hasAlphaChannel()) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    picture_ = std::move(picture);
    why_ = std::move(why);
    done_ = true;
    make_ = nullptr;  // what the maker holds (the file's bytes) goes now
  }
  made_.store(true, std::memory_order_release);
  finished_.notify_all();
}

void PictureJob::Wait() {
  Run();
  // The picture is due within about a millisecond: looking for it keeps this thread from being
  // put to sleep and woken again, which costs tens of microseconds each way.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  while (!made_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
  }
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return done_; });
}

QImage PictureJob::Take() {
  Wait();
  std::lock_guard<std::mutex> lock(mutex_);
  return picture_;
}

std::string PictureJob::TakeFailure() {
  Wait();
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(why_, std::string());
}

}  // namespace trv
