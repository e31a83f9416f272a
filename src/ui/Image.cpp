#include "ui/Image.h"

#include "ui/PictureJob.h"
#include "ui/ScaleJob.h"

namespace {

// Pictures of fewer pixels than this are scaled at the paint: handing them to the worker would
// cost more than their scaling.
constexpr long long kScaleInBackground = 256 * 256;

}  // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  picture_.OnChange = [this] { PictureChanged(); };
  SetBounds(0, 0, 105, 105);
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  UpdateOpaque();
  Invalidate();
}

void TImage::SetProportional(bool v) {
  proportional_ = v;
  UpdateOpaque();
  Invalidate();
}

void TImage::SetCenter(bool v) {
  center_ = v;
  UpdateOpaque();
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) PictureChanged();
}

void TImage::PictureChanged() {
  // Later checks compare scaled_ by size only, so an old picture's copy would pass for a new
  // picture drawn at the same size if it were kept.
  scaled_ = QImage();
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  UpdateOpaque();
  Invalidate();
}

TRect TImage::DestRect() const {
  int w = picture_.Width(), h = picture_.Height();
  int cw = ClientWidth(), ch = ClientHeight();
  // With Proportional alone, a 40 x 30 picture in a 105 x 105 client area keeps its size; with
  // Stretch as well it becomes 105 x 78.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      const TSize fitted = FittedSize(w, h, cw, ch);
      w = fitted.cx;
      h = fitted.cy;
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  if (center_) {
    int dx = (cw - w) / 2, dy = (ch - h) / 2;
    r = Rect(dx, dy, dx + w, dy + h);
  }
  return r;
}

// Fits the longer side to the box first and falls back to the other when that overflows: 400 x 200
// in 100 x 30 gives 100 x 50, too high, so 60 x 30. Fractions are cut off, so a very thin picture
// can come out with a side of 0, which callers have to expect.
TSize TImage::FittedSize(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0) return {0, 0};
  const double aspect = static_cast<double>(width) / height;
  int w = 0, h = 0;
  if (width > height) {
    w = boxWidth;
    h = static_cast<int>(boxWidth / aspect);
    if (h > boxHeight) {
      h = boxHeight;
      w = static_cast<int>(boxHeight * aspect);
    }
  } else {
    h = boxHeight;
    w = static_cast<int>(boxHeight * aspect);
    if (w > boxWidth) {
      w = boxWidth;
      h = static_cast<int>(boxWidth / aspect);
    }
  }
  return {w, h};
}

void TImage::Resize() {
  UpdateOpaque();
  TGraphicControl::Resize();
}

void TImage::VisibleChanged() {
  if (Visible()) BeginScaling();
  TGraphicControl::VisibleChanged();
}

void TImage::BeginScaling() {
  const TRect r = DestRect();
  if (const std::shared_ptr<trv::PictureJob>& job = picture_.Pending()) {
    // A picture being made: the worker scales it too (with the paint's help), unless it is made
    // already; then the paint scales it. It is not taken here, even when made: a failure is told
    // when the picture is painted, however soon the worker was done.
    scaling_.reset();
    if (!(job->Width() == r.Width() && job->Height() == r.Height()) && r.Width() > 0 && r.Height() > 0)
      job->AlsoScale(r.Width(), r.Height());
    return;
  }
  // A hidden picture is not scaled ahead: it may never be painted at this size (a task's old
  // picture while the window lays out the next task).
  if (picture_.Empty() || !Visible() || r.Width() <= 0 || r.Height() <= 0 ||
      static_cast<long long>(r.Width()) * r.Height() < kScaleInBackground) {
    scaling_.reset();
    return;
  }
  const QImage& image = picture_.Image();
  if ((image.width() == r.Width() && image.height() == r.Height()) ||
      (scaled_.width() == r.Width() && scaled_.height() == r.Height()) ||
      (scaling_ && scaling_->Scales(image, r.Width(), r.Height())))
    return;
  scaling_ = trv::ScaleJob::Start(image, r.Width(), r.Height());
}

void TImage::UpdateOpaque() {
  BeginScaling();
  const TRect r = DestRect();
  // The match has to be exact: if the control were marked opaque with an edge left uncovered,
  // nothing would paint the pixels there.
  SetOpaquePaint(!picture_.Empty() && !picture_.HasAlpha() && r.Left == 0 && r.Top == 0 &&
                 r.Width() == ClientWidth() && r.Height() == ClientHeight());
}

void TImage::Paint() {
  if (picture_.Empty()) return;
  const TRect r = DestRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // The job is held by value, so it lives through TakeScaled() even if the picture lets go of it.
  if (const std::shared_ptr<trv::PictureJob> job = picture_.Pending();
      job && (job->Width() != r.Width() || job->Height() != r.Height())) {
    scaled_ = job->TakeScaled(r.Width(), r.Height());
    scaling_.reset();
  }
  const QImage& image = picture_.Image();  // a picture still being made is waited for
  if (image.width() == r.Width() && image.height() == r.Height()) {
    Canvas().StretchDraw(r, image);
    return;
  }
  if (scaled_.width() != r.Width() || scaled_.height() != r.Height()) {
    if (scaling_ && scaling_->Scales(image, r.Width(), r.Height()))
      scaled_ = scaling_->Take();
    else
      scaled_ = TCanvas::Stretched(image, r.Width(), r.Height());
    scaling_.reset();
  }
  Canvas().StretchDraw(r, scaled_);
}
