// TMyImage: the task's picture inside a square dark green frame.
//
// A windowed control holding a frame shape that fills it (its pen is the visible frame, its
// fill the colour a colour name shows) and, in front of it, a picture control that lies inside
// the frame: at (pen width, pen width), 2 x pen width narrower and lower than the control. The
// picture keeps its proportions and is centred at the largest size that fits: a larger one is
// shrunk (scaled once, when first drawn, see TImage), a smaller one enlarged once, when it is
// loaded or the square changes size (unless it is within a pixel of that size already). Both are
// owned by the control and destroyed with it.
//
// The control places itself in proportion to its parent: resize() makes it a square of
// trunc(parent width x width proportion) at top trunc(parent height x top proportion), centred
// horizontally, with a frame pen of parent width / 128. The window also places it by hand with
// the set operations; setWidth always makes it square.
//
// Pictures come from a file or from the resource archive. A name that is a colour name
// ("zielony", "czerwony", "żółty", ... after its folder part and before ".jpg", compared exactly)
// is no picture: the square is filled with that colour instead. Archive JPEGs are decoded
// scaled to the picture's square and upright, as their Exif tag says a phone holds them (see
// trv::DecodeJpeg). A picture that cannot be decoded leaves
// the picture hidden, the square empty, and a log entry.
#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <string>

#include "ui/WinControl.h"

class RESDATFILE;
namespace trv {
class PictureJob;
}
class TImage;
class TShape;

class TMyImage : public TWinControl {
 public:
  // The parent is owner when owner is a windowed control.
  explicit TMyImage(TComponent* owner);

  const char* ClassName() const override { return "TMyImage"; }

  // Frame 8 wide, dark green, filled with the control's colour; proportions 0.125 and 1/3;
  // then resize().
  void init();
  // Frame pen = parent width / 128, then the proportional square and position. Does nothing
  // without a parent.
  void resize();
  void setPosition();
  void setTop(int n);
  void setLeft(int n);
  // Width n, picture width n - 2 x pen width, then setHeight(n).
  void setWidth(int n);
  void setHeight(int n);
  int getTop() const { return Top(); }
  int getLeft() const { return Left(); }
  int getWidth() const { return Width(); }
  int getHeight() const { return Height(); }
  void setWidthProportion(float p) { widthProportion_ = p; }
  void setTopProportion(float p) { topProportion_ = p; }
  float widthProportion() const { return widthProportion_; }
  float topProportion() const { return topProportion_; }
  int penWidth() const;
  // The frame's pen width from now on (the picture's place follows at the next set operation).
  void setPenWidth(int width);

  // Empties the square: the frame's fill back to the control's colour, the picture hidden.
  void Free();
  // 1 when name is a colour name (the frame's fill takes the colour), else 0.
  int changeColor(const std::string& name);
  // path is a file-system path in Windows-1250. True when a picture file was loaded and shown;
  // false for a colour name (the colour shows), a missing file or one that cannot be decoded.
  bool LoadFromFile(const std::string& path);
  // 1 when the archive's JPEG entry name was loaded and shown; 0 for a colour name (the colour
  // shows), a name the archive lacks or a picture that cannot be decoded (the picture hidden).
  // archive is used only during the call.
  int LoadJpgFromResDat(const std::string& name, RESDATFILE& archive);
  // The same, but only the entry is read and its header checked during the call: the picture
  // is decoded (and scaled to its place) on the worker thread while the window goes on, and
  // shown as soon as it is painted (see PictureJob). A picture that fails only in decoding shows
  // as the empty square and gets its log entry when it is first painted or looked at. A picture
  // smaller than its square is decoded during the call.
  int StartJpgFromResDat(const std::string& name, RESDATFILE& archive);

  TImage* Image() const { return image_; }
  TShape* Frame() const { return frame_; }

  static constexpr TColor kFrameColor{0, 128, 0};

 protected:
  void Paint() override;
  void Resize() override;

 private:
  void ShowPicture();
  // Gives the picture control the loaded picture, enlarged to fit the square when smaller: after
  // a load (loaded) always, after a change of the square only when the size shown must change.
  void FitPicture(bool loaded);
  // Takes picture as the one loaded, fitted and shown.
  void Loaded(const QImage& picture);
  // The picture as decoded, waiting for it when it is being decoded.
  const QImage& LoadedPicture();
  // The size a decoded picture of size is shown at: enlarged to fit the square when smaller.
  QSize Enlarged(QSize size) const;

  TImage* image_ = nullptr;
  TShape* frame_ = nullptr;
  float topProportion_ = 0.125f;
  float widthProportion_ = 0.33333334f;
  QImage loaded_;                               // the picture as decoded, null before the first load
  std::shared_ptr<trv::PictureJob> loadedJob_;  // the picture being decoded, if it is
  std::string loadingName_;                     // its name, for the log
};
