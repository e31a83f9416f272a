// PictureJob: a picture made on the worker thread (Worker.h) while the window goes on, a JPEG
// decoded say, whose size is known before it is made: a new task picture is decoded while the
// rest of the window is laid out and painted.
//
// The picture is opaque (no alpha channel) and of the promised size. A maker that fails says why
// and gives a stand-in of that size instead; a maker's picture of another size is replaced by a
// black one. Whoever takes the picture first waits for the worker when it is at work, or makes
// it itself when the worker has not begun it (or could not be started). Jobs are shared: a job
// nobody holds any more is skipped.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace trv {

class PictureJob {
 public:
  // Makes the picture; on failure sets why and returns the stand-in. Runs on the worker thread,
  // so it may use only what it holds.
  using Maker = std::function<QImage(std::string& why)>;

  // Starts making a width x height picture.
  static std::shared_ptr<PictureJob> Start(Maker make, int width, int height);

  PictureJob(Maker make, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The picture.
  QImage Take();
  // Why the maker failed, the first time it is asked; empty after that and when it did not
  // fail. Waits for the picture like Take().
  std::string TakeFailure();
  // Makes the picture unless someone else has begun (the worker's part).
  void Run();

 private:
  void Wait();

  Maker make_;
  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool begun_ = false;
  bool done_ = false;
  std::atomic<bool> made_{false};  // done_, for looking without the lock
  QImage picture_;
  std::string why_;
};

}  // namespace trv
