/*
 * Scales an image once, on whichever thread calls Run first. begun_ claims the work and done_
 * announces the result, both under mutex_. Take calls Run itself, then waits on finished_ in case
 * another thread had claimed the work.
 */
#include "ui/ScaleJob.h"

#include "ui/Canvas.h"
#include "ui/Worker.h"

namespace trv {

std::shared_ptr<ScaleJob> ScaleJob::Start(const QImage& image, int width, int height) {
  auto job = std::make_shared<ScaleJob>(image, width, height);
  // A job nobody holds any more is skipped; with no worker, Take() makes the copy.
  RunInBackground([weak = std::weak_ptr<ScaleJob>(job)] {
    // held keeps the job alive until Run returns, even if its owner lets go meanwhile.
    if (std::shared_ptr<ScaleJob> held = weak.lock()) held->Run();
  });
  return job;
}

ScaleJob::ScaleJob(const QImage& image, int width, int height)
    : source_(image), width_(width), height_(height) {}

bool ScaleJob::Scales(const QImage& image, int width, int height) const {
  // cacheKey tells image data apart without comparing pixels, so an equal picture built separately
  // does not match.
  return width == width_ && height == height_ && image.cacheKey() == source_.cacheKey();
}

void ScaleJob::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (begun_) return;
    begun_ = true;
  }
  // Scaling runs outside the lock, so a second Run can return at once.
  QImage result = TCanvas::Stretched(source_, width_, height_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
    done_ = true;
  }
  finished_.notify_all();
}

QImage ScaleJob::Take() {
  Run();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return done_; });
  return result_;
}

}  // namespace trv
