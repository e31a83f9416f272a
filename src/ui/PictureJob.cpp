/*
 * Makes one picture exactly once, on whichever thread claims it first, and on request a scaled
 * copy that threads draw together. Run claims the job, calls the maker and publishes the result
 * under the mutex; the Take methods go through Wait, which calls Run before it sleeps. Once done_
 * is set, the picture and the band count stay fixed, so they are then read without the lock.
 */
#include "ui/PictureJob.h"

#include <utility>

#include "ui/Canvas.h"
#include "ui/Worker.h"

namespace trv {

std::shared_ptr<PictureJob> PictureJob::Start(Maker make, int width, int height) {
  auto job = std::make_shared<PictureJob>(std::move(make), width, height);
  // The queued task holds only a weak pointer, so a job dropped before its turn costs nothing;
  // held keeps it alive through Run.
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
    // Read under the mutex AlsoScale takes, so a request is either seen here or refused there.
    if (scaleWidth_ > 0 && scaleHeight_ > 0 && (scaleWidth_ != width_ || scaleHeight_ != height_)) {
      scaled_ = TCanvas::StretchedCanvas(picture_, scaleWidth_, scaleHeight_);
      if (!scaled_.isNull()) bands_ = TCanvas::StretchBands(scaleHeight_);
    }
    done_ = true;
    make_ = nullptr;  // what the maker holds (the file's bytes) goes now
  }
  finished_.notify_all();
  DrawBands();
}

void PictureJob::DrawBands() {
  // With 3 bands the counter hands out 0, 1 and 2 once each, and a 3 ends the loop.
  for (int band = nextBand_.fetch_add(1); band < bands_; band = nextBand_.fetch_add(1)) {
    TCanvas::StretchBand(picture_, scaled_, band);
    if (bandsDrawn_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands_) {
      // Without the mutex this notice could fall between a waiter's check of the count and its
      // sleep, and the waiter would never wake.
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.notify_all();
    }
  }
}

bool PictureJob::AlsoScale(int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (done_) return false;
  scaleWidth_ = width;
  scaleHeight_ = height;
  return true;
}

QImage PictureJob::TakeScaled(int width, int height) {
  Wait();
  if (bands_ == 0 || scaled_.width() != width || scaled_.height() != height)
    return TCanvas::Stretched(picture_, width, height);
  DrawBands();
  // The last bands may still be the worker's: the waiting thread sleeps until the last one is
  // drawn.
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return bandsDrawn_.load(std::memory_order_acquire) == bands_; });
  return scaled_;
}

void PictureJob::Wait() {
  Run();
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
