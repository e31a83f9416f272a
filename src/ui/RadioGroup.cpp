#include "ui/RadioGroup.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/QtText.h"

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
  items_.OnChange = [this] { Rebuild(); };
}

void TRadioGroup::Rebuild() {
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (int i = 0; i < items_.Count(); ++i) {
    auto* b = new QRadioButton(trv::ToQString(items_.Strings(i)), Widget());
    b->setAutoExclusive(false);
    QObject::connect(b, &QRadioButton::clicked, [this, i] {
      if (itemIndex_ == i)
        ShowIndex();
      else
        SetItemIndex(i);
    });
    b->show();
    buttons_.push_back(b);
  }
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  ShowIndex();
  Arrange();
}

void TRadioGroup::Arrange() {
  int n = static_cast<int>(buttons_.size());
  if (n == 0) return;
  int lineHeight = QFontMetrics(Font().ToQFont()).height();
  int room = Height() - lineHeight - 5;
  int buttonHeight = room / n;
  int topMargin = lineHeight + 1 + (room % n) / 2;
  for (int i = 0; i < n; ++i)
    buttons_[i]->setGeometry(8, i * buttonHeight + topMargin, Width() - 10, buttonHeight);
}

void TRadioGroup::ShowIndex() {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    QSignalBlocker block(buttons_[i]);
    buttons_[i]->setChecked(i == itemIndex_);
  }
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  ShowIndex();
  Click();
}

void TRadioGroup::Resize() {
  Arrange();
  TGroupBox::Resize();
}

void TRadioGroup::FontChanged() {
  TGroupBox::FontChanged();
  Arrange();
}
