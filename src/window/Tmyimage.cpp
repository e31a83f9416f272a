/*
 * Shows either a flat colour or a decoded picture inside a frame, and keeps the picture's size in
 * step with the parent's. A load first tries the name as a colour, then reads and decodes the
 * bytes, fits them to the inner square and reveals the picture control. The decoded picture stays
 * in loaded_, or is still on its way in loadedJob_, which takes precedence while set. Size changes
 * return to that decoded picture through FitPicture, so repeated resizing doesn't degrade it. The
 * frame's pen width must be set before the size and position calls, which derive the picture's
 * place from it.
 */
#include "window/Tmyimage.h"

#include <QWidget>
#include <array>
#include <utility>

#include "archive/ArchiveIndex.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "support/Log.h"
#include "ui/Image.h"
#include "ui/PictureJob.h"
#include "ui/Shape.h"

namespace {

struct NamedColor {
  const std::string& name;
  TColor color;
};

const std::array<NamedColor, 9>& ColorNames() {
  static const std::array<NamedColor, 9> names = {{
      {"zielony"_cp, {88, 191, 13}},
      {"czarny"_cp, {0, 0, 0}},
      {"czerwony"_cp, {230, 0, 0}},
      {"biały"_cp, {255, 255, 255}},
      {"żółty"_cp, {255, 255, 0}},
      {"szary"_cp, {192, 192, 192}},
      {"popielaty"_cp, {210, 210, 210}},
      {"brązowy"_cp, {149, 82, 0}},
      {"pomarańczowy"_cp, {255, 152, 26}},
  }};
  return names;
}

void LogBadPicture(const std::string& name, const char* why) {
  WriteLog(kLogName, "Uszkodzony obraz: "_cp + name + " (" + why + ")");
}

}  // namespace

TMyImage::TMyImage(TComponent* owner) : TWinControl(owner, new QWidget, true) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetOpaquePaint(true);
  if (owner && owner->AsWinControl()) SetParent(owner->AsWinControl());
  frame_ = new TShape(this);
  frame_->SetParent(this);
  image_ = new TImage(this);
  image_->SetParent(this);
  image_->BringToFront();
  init();
}

// With a parent, the closing resize() replaces the pen width of 8. Without one, the 8 stays and
// the control keeps its size.
void TMyImage::init() {
  frame_->SetBounds(0, 0, Width(), Height());
  frame_->Pen().SetWidth(8);
  frame_->Pen().SetColor(kFrameColor);
  frame_->Brush().SetColor(Color());
  image_->SetProportional(true);
  image_->SetCenter(true);
  image_->SetStretch(false);
  image_->SetAutoSize(false);
  topProportion_ = 0.125f;
  widthProportion_ = 0.33333334f;
  resize();
}

void TMyImage::resize() {
  TWinControl* parent = Parent();
  if (!parent) return;
  // This comes first because setWidth and setPosition below read penWidth().
  frame_->Pen().SetWidth(parent->Width() / 128);
  setWidth(static_cast<int>(parent->Width() * widthProportion_));
  setHeight(Width());
  setPosition();
}

void TMyImage::setPosition() {
  TWinControl* parent = Parent();
  if (!parent) return;
  setTop(static_cast<int>(parent->Height() * topProportion_));
  setLeft((parent->Width() - Width()) / 2);
}

void TMyImage::setTop(int n) {
  SetTop(n);
  image_->SetTop(penWidth());
}

void TMyImage::setLeft(int n) {
  SetLeft(n);
  image_->SetLeft(penWidth());
}

void TMyImage::setWidth(int n) {
  SetWidth(n);
  image_->SetWidth(n - 2 * penWidth());
  // The picture's new width must already be in place, since setHeight refits using both
  // dimensions.
  setHeight(n);
}

void TMyImage::setHeight(int n) {
  SetHeight(n);
  image_->SetHeight(n - 2 * penWidth());
  FitPicture(false);
}

int TMyImage::penWidth() const { return frame_->Pen().Width(); }

void TMyImage::setPenWidth(int width) { frame_->Pen().SetWidth(width); }

// The decoded picture is kept, so a later size change may refit it, but it stays hidden until the
// next load shows it.
void TMyImage::Free() {
  frame_->Brush().SetColor(Color());
  image_->Hide();
}

// A path ending in "\zielony.jpg" is reduced to "zielony" and matches; "zielony.JPG" keeps its
// ending and doesn't. Without a match the fill stays as it was, including a colour set by an
// earlier name.
int TMyImage::changeColor(const std::string& name) {
  std::string key = name;
  // Archive names separate folders with backslashes, file paths here with slashes.
  if (std::size_t slash = key.find_last_of("\\/"); slash != std::string::npos) key.erase(0, slash + 1);
  if (std::size_t ext = key.find(".jpg"); ext != std::string::npos) key.erase(ext);
  for (const NamedColor& c : ColorNames())
    if (c.name == key) {
      frame_->Brush().SetColor(c.color);
      return 1;
    }
  return 0;
}

bool TMyImage::LoadFromFile(const std::string& path) {
  // Hiding first means that every early return below leaves the previous picture out of sight.
  image_->Hide();
  if (changeColor(path) != 0 || !trv::FileExists(path)) return false;
  std::string data;
  if (!trv::ReadFile(path, data) || data.empty()) {
    LogBadPicture(path, "pusty lub nieczytelny plik");
    return false;
  }
  if (trv::TypeByExtension(path) == 2) {
    try {
      loaded_ = trv::DecodeJpeg(data.data(), data.size(), image_->Width());
    } catch (const trv::JpegError& e) {
      LogBadPicture(path, e.what());
      return false;
    }
  } else {
    TPicture decoded;
    if (!decoded.LoadFromMemory(data.data(), data.size(),
                                trv::TypeByExtension(path) == 4 ? "BMP" : nullptr)) {
      LogBadPicture(path, "nieznany format");
      return false;
    }
    loaded_ = decoded.Image();
  }
  FitPicture(true);
  ShowPicture();
  return true;
}

int TMyImage::LoadJpgFromResDat(const std::string& name, RESDATFILE& archive) {
  image_->Hide();
  if (changeColor(name) == 1) return 0;
  const int index = archive.Find(name);
  if (index < 0) return 0;
  // Decoding into a local leaves the previously loaded picture untouched if it throws.
  QImage picture;
  try {
    archive.LoadJpg(index, picture, image_->Width());
  } catch (const trv::JpegError& e) {
    LogBadPicture(name, e.what());
    return 0;
  }
  Loaded(picture);
  return 1;
}

int TMyImage::StartJpgFromResDat(const std::string& name, RESDATFILE& archive) {
  image_->Hide();
  if (changeColor(name) == 1) return 0;
  const int index = archive.Find(name);
  if (index < 0) return 0;
  const int side = image_->Width();
  std::string bytes;
  QSize size;
  try {
    bytes = archive.ReadJpg(index);
    size = trv::JpegDecodedSize(bytes.data(), bytes.size(), side);
  } catch (const trv::JpegError& e) {
    LogBadPicture(name, e.what());
    return 0;
  }
  // The pending picture is displayed at its decoded size, so the worker is used only when no
  // enlargement is needed.
  if (Enlarged(size) != size) {
    // A picture smaller than its square is small: it is decoded here, then enlarged.
    QImage picture;
    try {
      picture = trv::DecodeJpeg(bytes.data(), bytes.size(), side);
    } catch (const trv::JpegError& e) {
      LogBadPicture(name, e.what());
      return 0;
    }
    Loaded(picture);
    return 1;
  }
  // A picture that fails in decoding stands in as the empty square: the frame's fill.
  const TColor empty = frame_->Brush().Color();
  // The job owns the bytes and copies of the other values, so it needs neither the archive nor
  // this control while it runs.
  auto job = trv::PictureJob::Start(
      [bytes = std::move(bytes), side, empty, size](std::string& why) {
        try {
          return trv::DecodeJpeg(bytes.data(), bytes.size(), side);
        } catch (const trv::JpegError& e) {
          why = e.what();
          QImage standIn(size, QImage::Format_RGB32);
          standIn.fill(QColor(empty.r, empty.g, empty.b));
          return standIn;
        }
      },
      size.width(), size.height());
  loaded_ = QImage();
  loadedJob_ = job;
  loadingName_ = name;
  // The name is captured by copy because the handler can run after this call has returned.
  image_->Picture().OnFailed = [name](const std::string& why) { LogBadPicture(name, why.c_str()); };
  image_->Picture().SetPending(job);
  ShowPicture();
  return 1;
}

void TMyImage::Loaded(const QImage& picture) {
  loaded_ = picture;
  // Dropped before fitting; otherwise FitPicture would measure the old job and LoadedPicture would
  // overwrite the new picture with its result.
  loadedJob_.reset();
  FitPicture(true);
  ShowPicture();
}

const QImage& TMyImage::LoadedPicture() {
  if (loadedJob_) {
    loaded_ = loadedJob_->Take();
    if (const std::string why = loadedJob_->TakeFailure(); !why.empty())
      LogBadPicture(loadingName_, why.c_str());
    loadedJob_.reset();
  }
  return loaded_;
}

// In a 325 x 325 square, 100 x 100 becomes 325 x 325, while 324 x 324 is kept because it gains
// just one pixel. A picture that already reaches either side is returned unchanged.
QSize TMyImage::Enlarged(QSize size) const {
  const int side = image_->Width(), high = image_->Height();
  if (size.width() < side && size.height() < high) {
    const TSize fitted = TImage::FittedSize(size.width(), size.height(), side, high);
    if (fitted.cx - size.width() > 1 || fitted.cy - size.height() > 1) return QSize(fitted.cx, fitted.cy);
  }
  return size;
}

// A 200 x 200 picture is stretched to 325 in a 325 square and again from the original to 350 when
// the square grows. In a 150 square it returns to 200, and the picture control does the shrinking.
void TMyImage::FitPicture(bool loaded) {
  if (loaded_.isNull() && !loadedJob_) return;
  const QSize decoded = loadedJob_ ? QSize(loadedJob_->Width(), loadedJob_->Height()) : loaded_.size();
  const QSize want = Enlarged(decoded);
  const TPicture& shown = image_->Picture();
  // The job's announced size suffices for this test, so a resize that changes nothing doesn't wait
  // for the decoder.
  if (!loaded && shown.Width() == want.width() && shown.Height() == want.height()) return;
  // With a job still running, this blocks the calling thread until the picture is decoded.
  const QImage& picture = LoadedPicture();
  image_->Picture().SetImage(TCanvas::Stretched(picture, want.width(), want.height()));
}

void TMyImage::ShowPicture() {
  image_->BringToFront();
  image_->Show();
}

// The constructor declares the control opaque, so it has to fill its whole area itself.
void TMyImage::Paint() {
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(ClientRect());
}

// Keeps the frame covering the control however its size is changed; the picture is sized by
// setWidth and setHeight instead.
void TMyImage::Resize() {
  frame_->SetBounds(0, 0, Width(), Height());
  TWinControl::Resize();
}
