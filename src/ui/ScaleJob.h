// ScaleJob: a picture's scaled copy made on a worker thread while the caller goes on, so a new
// task picture is being scaled while the rest of the window is laid out and painted. The module's
// worker thread (Worker.h) serves every job, in the order they came; a job nobody holds any more
// is skipped. The copy holds exactly the pixels of TCanvas::Stretched.
//
// Whoever starts a job owns it (shared); Take() gives the copy, waiting for the worker when it
// is still at work, or making the copy itself when the worker has not begun it (or could not be
// started), so Take() never waits for other jobs.
#pragma once

#include <QImage>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace trv {

class ScaleJob {
 public:
  // Starts scaling image to width x height.
  static std::shared_ptr<ScaleJob> Start(const QImage& image, int width, int height);

  ScaleJob(const QImage& image, int width, int height);

  // Whether this job scales image (the same image data) to width x height.
  bool Scales(const QImage& image, int width, int height) const;
  // The scaled copy.
  QImage Take();
  // Makes the copy unless someone else has begun it (the worker's part).
  void Run();

 private:
  const QImage source_;
  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool begun_ = false;
  bool done_ = false;
  QImage result_;
};

}  // namespace trv
