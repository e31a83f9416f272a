#include "ui/PictureJob.h"

#include <chrono>
#include <utility>

#include "ui/Canvas.h"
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

bool PictureJob::AlsoScale(int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pictureMade_) return false;
  scaleWidth_ = width;
  scaleHeight_ = height;
  return true;
}

void PictureJob::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (begun_) return;
    begun_ = true;
  }
  std::string why;
  QImage picture = make_ ? make_(why) : QImage();
  if (picture.width() != width_ || picture.height() != height_ || picture.hasAlphaChannel()) {
    if (picture.width() != width_ || picture.height() != height_) {
      picture = QImage(width_, height_, QImage::Format_RGB32);
      picture.fill(Qt::black);
    } else {
      picture = picture.convertToFormat(QImage::Format_RGB32);
    }
  }
  int width = 0, height = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    picture_ = picture;
    why_ = std::move(why);
    pictureMade_ = true;
    width = scaleWidth_;
    height = scaleHeight_;
  }
  QImage scaled;
  if (width > 0 && height > 0 && (width != width_ || height != height_))
    scaled = TCanvas::Stretched(picture, width, height);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    scaled_ = std::move(scaled);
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

QImage PictureJob::TakeScaled(int width, int height) {
  Wait();
  QImage picture;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (scaled_.width() == width && scaled_.height() == height && !scaled_.isNull()) return scaled_;
    picture = picture_;
  }
  if (picture.width() == width && picture.height() == height) return picture;
  return TCanvas::Stretched(picture, width, height);
}

std::string PictureJob::TakeFailure() {
  Wait();
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(why_, std::string());
}

}  // namespace trv
