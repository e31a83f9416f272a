// TWordDrag: a word carried by the pointer in the exercise window, from a word tile towards the
// answer slot or out of the slot, with the mouse or a finger. It watches the presses, moves and
// releases on the slot and the four tiles; once the pointer has moved kStartDistance pixels
// from its press with the button held, a copy of the word (the ghost) follows it, and the
// release hands the window what was carried and whether it ended over the slot. A plain click
// stays a click: the boxes' own OnClick is not touched.
//
// The window makes one for each session's boxes and destroys it with them; the ghost is a
// panel of the task area, owned by the window. canDrag says whether a word may be picked up
// now (the task's state and the settings); a word is picked up only from a visible tile or
// from the slot while it holds one.
#pragma once

#include <array>
#include <functional>

#include "ui/Events.h"
#include "ui/Geometry.h"

class TCleverLabel;
class TComponent;
class TPanel;

class TWordDrag {
 public:
  // from: the tile (1 to 4) or 0 for the slot; onSlot: the release came over the slot.
  using Dropped = std::function<void(int from, bool onSlot, bool touch)>;
  using CanDrag = std::function<bool(bool touch)>;

  TWordDrag(TComponent* owner, TPanel* area, TCleverLabel* slot, const std::array<TCleverLabel*, 4>& tiles,
            CanDrag canDrag, Dropped dropped);
  ~TWordDrag();
  TWordDrag(const TWordDrag&) = delete;
  TWordDrag& operator=(const TWordDrag&) = delete;

  bool Dragging() const { return dragging_; }
  TPanel* Ghost() const { return ghost_; }

  static constexpr int kStartDistance = 8;

 private:
  TCleverLabel* Box(int item) const { return item == 0 ? slot_ : tiles_[static_cast<std::size_t>(item - 1)]; }
  void Press(int item, TMouseButton button, TShiftState shift, int x, int y);
  void Move(int item, TShiftState shift, int x, int y);
  void Release(int item, TMouseButton button, int x, int y);
  bool Start(int item, bool touch);
  void Follow(TPoint at);
  TPoint InArea(int item, int x, int y) const;

  TPanel* area_;
  TCleverLabel* slot_;
  std::array<TCleverLabel*, 4> tiles_;
  CanDrag canDrag_;
  Dropped dropped_;
  TPanel* ghost_ = nullptr;
  int pressed_ = -1;  // the item pressed, -1 for none
  TPoint start_;
  bool dragging_ = false;
  bool touch_ = false;
};
