// CClock: a clock face that shows a fraction between 0 and 1 as a filled sector shrinking from
// full (1) to empty (0) in 60 steps. It draws nothing itself: the face is cut into eight
// rectangular tiles, each a picture control, and every step selects one bitmap per tile from a
// resource archive, "std\clock_<tile>_<frame>.bmp" (the frame in two upper-case hex digits).
//
// Tiles: 0 top band, 1 bottom band, 2 left band, 3 right band, then the four inner quarters,
// 4 top-left, 5 top-right, 6 bottom-left, 7 bottom-right. They are placed in proportion to the
// side given to SetSize; neighbours share their edges exactly.
//
// Ownership: the clock is owned by its owner and, when the owner is a windowed control, shown
// in it as its parent (otherwise the creator gives it a parent). The tiles have the same owner
// and the clock as parent, and are destroyed with the clock or with their owner, whichever goes
// first (a tile the owner destroyed first is left out from then on). The archive is not owned: it must
// outlive the clock (the control bar's own reader does). A null archive, or one that failed to
// open, leaves the face blank.
//
// Reading: SetFraction reloads only the tiles whose bitmap name changed, so a clock updated
// once a second reads at most a few small bitmaps per update and nothing for a repeated value.
// A bitmap missing from the archive leaves the tile as it was and is tried again next time; a
// bitmap that is there but cannot be decoded leaves the tile as it was, is written to the log
// once, and is not read again until the tile needs another bitmap.
#pragma once

#include <array>
#include <set>
#include <string>

#include "ui/Image.h"
#include "ui/Panel.h"

class RESDATFILE;

class CClock : public TPanel {
 public:
  static constexpr int kTiles = 8;
  static constexpr int kSteps = 60;

  // Builds the tiles and shows the full face (SetFraction 1).
  CClock(TComponent* owner, RESDATFILE* archive);
  ~CClock() override;

  const char* ClassName() const override { return "CClock"; }

  // Makes the clock side x side pixels and places every tile in it.
  void SetSize(int side);
  // Clamps x to [0, 1] (anything not >= 0, a NaN included, counts as 0), takes the step
  // trunc(60 x + 0.49) and loads the tiles whose bitmap name differs from the one they hold.
  void SetFraction(float x);

  float Fraction() const { return fraction_; }
  int Step() const { return step_; }
  // Tile t (0 to 7; null once its owner destroyed it), and the name of the bitmap it holds now (empty before
  // its first load).
  TImage* Tile(int t) const { return tiles_[t]; }
  const std::string& TileName(int t) const { return names_[t]; }

  // The frame number of tile t (0 to 7) at step s (0 to 60), and its bitmap's archive name.
  static int Frame(int step, int tile);
  static std::string BitmapName(int step, int tile);

 protected:
  void Notification(TComponent* destroyed) override;

 private:
  void LoadTile(int t, const std::string& name);

  std::array<TImage*, kTiles> tiles_{};
  float fraction_ = 0;
  int step_ = 0;
  std::array<std::string, kTiles> names_;
  RESDATFILE* archive_ = nullptr;
  std::set<std::string> reportedDamaged_;
};
