// PictureJob: a picture made on the worker thread (Worker.h) while the window goes on, a JPEG
// decoded say, whose size is known before it is made: a new task picture is decoded while the
// rest of the window is laid out and painted. Asked in time (before the picture is made) for a
// copy scaled to one size, the worker scales it straight after making it, band by band
// (TCanvas::StretchBand), and whoever takes the copy draws the bands not yet begun meanwhile, so
// the two share the scaling. The copy holds exactly the pixels of TCanvas::Stretched.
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
  // Asks for the copy scaled to width x height as well (one size: a later call replaces it).
  // False when the picture is made already: the caller scales it itself.
  bool AlsoScale(int width, int height);
  // The picture.
  QImage Take();
  // The picture scaled to width x height: the copy asked for (helping with its bands), or one
  // made here.
  QImage TakeScaled(int width, int height);
  // Why the maker failed, the first time it is asked; empty after that and when it did not
  // fail. Waits for the picture like Take().
  std::string TakeFailure();
  // Makes the picture unless someone else has begun (the worker's part).
  void Run();

 private:
  void Wait();
  // Draws bands of the copy until none is left to begin.
  void DrawBands();

  Maker make_;
  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool begun_ = false;
  bool done_ = false;                     // the picture is made; picture_ and scaled_ stay as they are
  int scaleWidth_ = 0, scaleHeight_ = 0;  // the copy asked for; 0 x 0 for none
  QImage picture_, scaled_;
  int bands_ = 0;  // scaled_'s bands, 0 when no copy is made here
  std::atomic<int> nextBand_{0}, bandsDrawn_{0};
  std::string why_;
};

}  // namespace trv
