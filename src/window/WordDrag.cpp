/*
 * Turns mouse events on the answer slot and the four tiles into the carrying of a word. Press
 * remembers the box and the point, Move calls Start once the pointer has gone far enough and then
 * Follow to centre the ghost on it, and Release reports the drop. pressed_ ties the steps
 * together: moves and releases from another box, or after a refused start, are ignored. Positions
 * are compared in the coordinates of the area, since each box reports its own.
 */
#include "window/WordDrag.h"

#include <cstdlib>

#include "ui/Panel.h"
#include "window/UntCleverLabel.h"

TWordDrag::TWordDrag(TComponent* owner, TPanel* area, TCleverLabel* slot,
                     const std::array<TCleverLabel*, 4>& tiles, CanDrag canDrag, Dropped dropped)
    : area_(area), slot_(slot), tiles_(tiles), canDrag_(std::move(canDrag)), dropped_(std::move(dropped)) {
  ghost_ = new TPanel(owner);
  ghost_->SetName("dragGhost");
  ghost_->SetParent(area);
  ghost_->SetParentColor(false);
  ghost_->SetColor(TCleverLabel::kBackground);
  ghost_->SetBevelOuter(bvRaised);
  ghost_->SetBevelWidth(2);
  ghost_->Hide();
  for (int item = 0; item <= 4; ++item) {
    TCleverLabel* box = Box(item);
    box->OnMouseDown = [this, item](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Press(item, b, s, x, y);
    };
    box->OnMouseMove = [this, item](TObject*, TShiftState s, int x, int y) { Move(item, s, x, y); };
    box->OnMouseUp = [this, item](TObject*, TMouseButton b, TShiftState, int x, int y) {
      Release(item, b, x, y);
    };
  }
}

TWordDrag::~TWordDrag() {
  for (int item = 0; item <= 4; ++item) {
    // The handlers hold this, so they must go with it; the boxes therefore still have to exist
    // here.
    TCleverLabel* box = Box(item);
    box->OnMouseDown = nullptr;
    box->OnMouseMove = nullptr;
    box->OnMouseUp = nullptr;
  }
  delete ghost_;
}

TPoint TWordDrag::InArea(int item, int x, int y) const {
  return {Box(item)->Left() + x, Box(item)->Top() + y};
}

void TWordDrag::Press(int item, TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft) return;
  pressed_ = item;
  start_ = InArea(item, x, y);
  dragging_ = false;
  touch_ = shift.Contains(ssTouch);
}

void TWordDrag::Move(int item, TShiftState shift, int x, int y) {
  if (item != pressed_ || !shift.Contains(ssLeft)) return;
  const TPoint at = InArea(item, x, y);
  if (!dragging_) {
    // Sideways and vertical distances add up: 5 and 3 reach the 8 pixels, 4 and 3 do not.
    if (std::abs(at.X - start_.X) + std::abs(at.Y - start_.Y) < kStartDistance) return;
    if (!Start(item, shift.Contains(ssTouch))) {
      // A refusal ends this press, so that later moves do not ask again.
      pressed_ = -1;
      return;
    }
  }
  Follow(at);
}

bool TWordDrag::Start(int item, bool touch) {
  TCleverLabel* box = Box(item);
  if (!box->Visible() || !canDrag_(touch)) return false;
  // The slot's caption can be a whole sentence, so the word comes from the linked tile.
  const TControl* word = item == 0 ? slot_->Linked() : box;
  if (!word) return false;
  touch_ = touch;
  dragging_ = true;
  const TCleverLabel* source = item == 0 ? tiles_[0] : box;
  ghost_->Font() = source->Font();
  ghost_->SetCaption(word->Caption());
  ghost_->SetBounds(0, 0, source->Width(), source->Height());
  ghost_->Show();
  ghost_->BringToFront();
  return true;
}

void TWordDrag::Follow(TPoint at) {
  ghost_->SetBounds(at.X - ghost_->Width() / 2, at.Y - ghost_->Height() / 2, ghost_->Width(),
                    ghost_->Height());
}

void TWordDrag::Release(int item, TMouseButton button, int x, int y) {
  if (button != mbLeft || item != pressed_) return;
  pressed_ = -1;
  if (!dragging_) return;
  // Cleared before dropped_ runs, so the callback already finds Dragging() false.
  dragging_ = false;
  ghost_->Hide();
  const TPoint at = InArea(item, x, y);
  dropped_(item, slot_->BoundsRect().Contains(at), touch_);
}
