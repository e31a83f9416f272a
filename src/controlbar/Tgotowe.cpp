/*
 * Makes a button out of a filled shape with a label on top, both stretched over the panel by
 * Resize. Fit derives the size from the parent, fits the font to that size and then places the
 * button, so it has to run again whenever the parent's size changes.
 */
#include "controlbar/Tgotowe.h"

#include <memory>

#include "platform/Cp1250.h"
#include "ui/Label.h"
#include "ui/Shape.h"

TGotowe::TGotowe(TComponent* owner) : TPanel(owner) {
  if (owner && owner->AsWinControl()) SetParent(owner->AsWinControl());
  SetBevelOuter(bvNone);
  SetParentColor(true);

  shape_ = new TShape(owner);
  shape_->SetParent(this);
  shape_->SetBounds(0, 0, Width(), Height());
  shape_->Brush().SetColor(TColor(240, 243, 149));
  shape_->Pen().SetWidth(2);

  caption_ = new TLabel(owner);
  caption_->SetParent(this);
  caption_->SetTransparent(true);
  caption_->SetAutoSize(false);
  caption_->SetAlignment(taCenter);
  caption_->SetLayout(tlCenter);
  caption_->SetCaption("GOTOWE"_cp);
  caption_->SetBounds(0, 0, Width(), Height());
  caption_->BringToFront();

  // Runs last because FitFont needs caption_.
  Fit();
}

void TGotowe::Fit() {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int pw = parent->Width();
  const int ph = parent->Height();
  // The size is set first, as the font and the position depend on it. A parent of 700 x 380 gives
  // 100 x 20, with left 700 - 150 = 550 and top 380 - 60 = 320.
  SetWidth(static_cast<int>(pw * widthShare_));
  SetHeight(static_cast<int>(ph * heightShare_));
  FitFont();
  SetLeft(static_cast<int>(pw - leftFactor_ * Width()));
  SetTop(static_cast<int>(ph - topFactor_ * Height()));
}

void TGotowe::FitFont() {
  caption_->Font().SetSize(Height() / 2 + 2);
  // caption_ has the button's fixed width, so an auto-sizing label without an owner does the
  // measuring.
  auto probe = std::make_unique<TLabel>(nullptr);
  probe->SetAutoSize(true);
  probe->Font() = caption_->Font();
  probe->SetCaption(caption_->Caption());
  // Only the width is tested, keeping 8 pixels free in all; the starting size already follows the
  // height, 20 giving 12.
  for (int steps = 0; steps < kMaxFontSteps && probe->Width() > Width() - 8 && probe->Font().Size() > 1;
       ++steps)
    probe->Font().SetSize(probe->Font().Size() - 1);
  caption_->Font().SetSize(probe->Font().Size());
}

void TGotowe::Resize() {
  // The children are still null if the size changes early in the constructor.
  if (shape_) shape_->SetBounds(0, 0, Width(), Height());
  if (caption_) caption_->SetBounds(0, 0, Width(), Height());
  TPanel::Resize();
}

int TGotowe::CaptionFontSize() const { return caption_->Font().Size(); }
