/*
 * Turns a fraction into a step, and the step into one bitmap name per tile, then reads from the
 * archive where a name changed. names_ carries this from call to call: LoadTile sets it once an
 * entry was found, whether or not it decoded. A tile pointer can become null through Notification,
 * so sizing and loading check it first.
 */
#include "controlbar/Cclockmsz.h"

#include <QImage>
#include <algorithm>
#include <cstdio>

#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "support/ClockFrames.h"
#include "support/Log.h"
#include "ui/WinControl.h"

// The loops here index the tables of ClockFrames.h with these constants, so a mismatch must stop
// the build.
static_assert(CClock::kTiles == trv::kClockTileCount && CClock::kSteps == trv::kClockSteps);

CClock::CClock(TComponent* owner, RESDATFILE* archive) : TPanel(owner), archive_(archive) {
  if (owner != nullptr && owner->IsWindowedControl()) SetParent(owner->AsWinControl());
  for (TImage*& tile : tiles_) {
    tile = new TImage(owner);
    tile->SetParent(this);
    tile->FreeNotification(this);
  }
  SetParentColor(true);
  SetBevelOuter(bvNone);
  for (TImage* tile : tiles_) {
    tile->SetStretch(true);
    tile->SetCenter(true);
    tile->SetAutoSize(false);
  }
  // Comes after the tiles exist; names_ is still empty, so every tile is requested.
  SetFraction(1);
}

CClock::~CClock() {
  for (TImage*& tile : tiles_) {
    // The slot is cleared before the delete, so a notification sent during it finds no match.
    TImage* doomed = tile;
    tile = nullptr;
    delete doomed;
  }
}

void CClock::Notification(TComponent* destroyed) {
  for (TImage*& tile : tiles_)
    if (tile == destroyed) tile = nullptr;
  TPanel::Notification(destroyed);
}

void CClock::SetSize(int side) {
  SetBounds(Left(), Top(), side, side);
  for (int t = 0; t < kTiles; ++t) {
    if (tiles_[t] == nullptr) continue;
    const trv::ClockTile& r = trv::kClockTiles[t];
    // Sizes are differences of truncated edges, not truncated sizes; otherwise rounding could open
    // gaps between neighbours.
    const int left = static_cast<int>(side * r.x0);
    const int top = static_cast<int>(side * r.y0);
    tiles_[t]->SetBounds(left, top, static_cast<int>(side * r.x1) - left,
                         static_cast<int>(side * r.y1) - top);
  }
}

int CClock::Frame(int step, int tile) { return trv::ClockFrame(step, tile); }

std::string CClock::BitmapName(int step, int tile) {
  return "std\\" + trv::ClockFileName(tile, trv::ClockFrame(step, tile));
}

void CClock::SetFraction(float x) {
  // Written as a negation because every ordered comparison with a NaN is false.
  if (!(x >= 0)) x = 0;
  if (x > 1) x = 1;
  fraction_ = x;
  // An exact half goes down: 1.5 + 0.49 gives 1. Full is 60.49, so the step never exceeds 60.
  step_ = static_cast<int>(60.0 * x + 0.49);
  for (int t = 0; t < kTiles; ++t) {
    std::string name = BitmapName(step_, t);
    if (name != names_[t]) LoadTile(t, name);
  }
}

void CClock::LoadTile(int t, const std::string& name) {
  if (archive_ == nullptr) return;
  const int index = archive_->Find(name);
  // Leaves names_ unchanged, which is what makes the next SetFraction try again.
  if (index < 0) return;
  QImage picture;
  if (archive_->LoadBitmap(index, picture)) {
    if (tiles_[t] != nullptr) tiles_[t]->Picture().SetImage(picture);
  } else if (reportedDamaged_.insert(name).second) {
    WriteLog(kLogName, "Uszkodzona bitmapa zegara: "_cp + name);
  }
  names_[t] = name;
}
