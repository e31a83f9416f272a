/*
 * Each change to items_ throws the radio buttons away and builds new ones, and itemIndex_ alone
 * decides which of them is checked. Clicks and arrow keys both go through SetItemIndex, which
 * stores the index, lets ShowIndex copy it to the buttons and then calls Click. Rebuild and
 * resizing or font changes end in Arrange, which spreads the buttons over the height below the
 * caption line.
 */
#include "ui/RadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>

#include "ui/QtText.h"

namespace {

// The arrow keys on a group's item: the check and the focus move to the next item (Down,
// Right) or the previous one (Up, Left), wrapping round.
class ArrowKeys : public QObject {
 public:
  ArrowKeys(QObject* parent, std::function<void(bool forward)> move)
      : QObject(parent), move_(std::move(move)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // False lets the button handle any other key itself; the true below keeps Qt from acting on
    // the arrow a second time.
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
    move_(key == Qt::Key_Down || key == Qt::Key_Right);
    return true;
  }

 private:
  std::function<void(bool)> move_;
};

}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
  items_.OnChange = [this] { Rebuild(); };
  arrows_ = new ArrowKeys(Widget(), [this](bool forward) { MoveByArrow(forward); });
}

void TRadioGroup::MoveByArrow(bool forward) {
  const int n = static_cast<int>(buttons_.size());
  if (n == 0) return;
  // The focused button wins over the checked one as the starting point; with neither, from stays
  // -1 and the move goes to item 0.
  int from = itemIndex_;
  for (int i = 0; i < n; ++i)
    if (buttons_[static_cast<std::size_t>(i)]->hasFocus()) from = i;
  // In C++ -1 % n is -1, so n is added before the second %. With n = 3, Up from 0 gives (-1 + 3) %
  // 3 = 2.
  const int to = from < 0 ? 0 : ((from + (forward ? 1 : -1)) % n + n) % n;
  buttons_[static_cast<std::size_t>(to)]->setFocus(Qt::TabFocusReason);
  SetItemIndex(to);
}

void TRadioGroup::Rebuild() {
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (int i = 0; i < items_.Count(); ++i) {
    auto* b = new QRadioButton(trv::ToQString(items_.Strings(i)), Widget());
    // Qt's own exclusiveness would not let ShowIndex uncheck the last checked button, which index
    // -1 needs.
    b->setAutoExclusive(false);
    b->installEventFilter(arrows_);
    QObject::connect(b, &QRadioButton::clicked, [this, i] {
      // Clicking the checked button has just unchecked it, so ShowIndex checks it again, without a
      // Click().
      if (itemIndex_ == i)
        ShowIndex();
      else
        SetItemIndex(i);
    });
    b->show();
    buttons_.push_back(b);
  }
  // The index is kept by position, not by text; losing it here raises no Click().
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
  // Half of the pixels left by the division go above the first button: room 84 with 5 buttons
  // gives height 16 and 4 / 2 = 2 extra pixels.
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
