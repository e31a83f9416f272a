#include "controlbar/Cclockmsz.h"

#include <QImage>
#include <algorithm>
#include <cstdio>

#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "support/Log.h"
#include "ui/WinControl.h"

namespace {

struct TileRect {
  float x0, y0, x1, y1;
};

constexpr float kC0 = 0.16145833f;  // 31/192
constexpr float kC1 = 0.83854169f;  // 161/192
constexpr float kC2 = 0.16666667f;  // 1/6
constexpr float kXm = (kC0 + kC1) / 2;
constexpr float kYm = (kC2 + kC1) / 2;

constexpr std::array<TileRect, CClock::kTiles> kTileRects = {{
    {0, 0, 1, kC2},
    {0, kC1, 1, 1},
    {0, kC2, kC0, kC1},
    {kC1, kC2, 1, kC1},
    {kC0, kC2, kXm, kYm},
    {kXm, kC2, kC1, kYm},
    {kC0, kYm, kXm, kC1},
    {kXm, kYm, kC1, kC1},
}};

}  // namespace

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
  SetFraction(1);
}

CClock::~CClock() {
  for (TImage*& tile : tiles_) {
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
    const TileRect& r = kTileRects[t];
    const int left = static_cast<int>(side * r.x0);
    const int top = static_cast<int>(side * r.y0);
    tiles_[t]->SetBounds(left, top, static_cast<int>(side * r.x1) - left,
                         static_cast<int>(side * r.y1) - top);
  }
}

int CClock::Frame(int step, int tile) {
  if (step >= kSteps) return tile >= 1 && tile <= 3 ? 0 : kSteps;
  switch (tile) {
    case 4:
      return std::min(step, 16);
    case 5:
      return step <= 45 ? 0 : step;
    case 6:
      return step <= 15 ? 0 : std::min(step, 31);
    case 7:
      if (step <= 30) return 0;
      if (step <= 49) return step;
      if (step == 50) return 49;
      if (step <= 55) return 51;
      return 56;
    default:
      return 0;
  }
}

std::string CClock::BitmapName(int step, int tile) {
  char name[32];
  std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, static_cast<unsigned>(Frame(step, tile)));
  return name;
}

void CClock::SetFraction(float x) {
  if (!(x >= 0)) x = 0;
  if (x > 1) x = 1;
  fraction_ = x;
  step_ = static_cast<int>(60.0 * x + 0.49);
  for (int t = 0; t < kTiles; ++t) {
    std::string name = BitmapName(step_, t);
    if (name != names_[t]) LoadTile(t, name);
  }
}

void CClock::LoadTile(int t, const std::string& name) {
  if (archive_ == nullptr) return;
  const int index = archive_->Find(name);
  if (index < 0) return;
  QImage picture;
  if (archive_->LoadBitmap(index, picture)) {
    if (tiles_[t] != nullptr) tiles_[t]->Picture().SetImage(picture);
  } else if (reportedDamaged_.insert(name).second) {
    WriteLog(kLogName, "Uszkodzona bitmapa zegara: "_cp + name);
  }
  names_[t] = name;
}
