/*
 * Joins a list of strings to a Qt combo box, where the box holds the picked index and any typed
 * text. A change in items_ runs Rebuild, which fills the box afresh; the setters block the box's
 * signals while they change it. Qt's activated signal, sent for a user's pick, leads to Click and
 * OnChange.
 */
#include "ui/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/QtColor.h"
#include "ui/QtText.h"

namespace {

// A drop-down list filled with its colour as an edit is, in place of the style's button gradient:
// the field is drawn as an editable combo box's, the picked text on it.
class FilledComboBox : public QComboBox {
 protected:
  void paintEvent(QPaintEvent* event) override {
    if (isEditable()) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Set just for the frame, so the style draws an edit field; turned back for the label, whose
    // text the style draws only for a box that is not editable.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.editable = false;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

}  // namespace

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, new FilledComboBox, false) {
  SetTabStop(true);
  Box()->setEditable(true);
  Box()->setInsertPolicy(QComboBox::NoInsert);
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
  items_.OnChange = [this] { Rebuild(); };
  QObject::connect(Box(), &QComboBox::activated, [this](int) {
    // The Click handler may destroy this combo box, and OnChange is a member, so it is read only
    // while the token is alive.
    auto token = LifeToken();
    Click();
    if (Alive(token) && OnChange) RunGuarded([&] { OnChange(this); });
  });
}

QComboBox* TComboBox::Box() const { return static_cast<QComboBox*>(Widget()); }

void TComboBox::Rebuild() {
  QComboBox* box = Box();
  int index = box->currentIndex();
  QString text = box->isEditable() ? box->currentText() : QString();
  QSignalBlocker block(box);
  box->clear();
  for (const std::string& s : items_.Items()) box->addItem(trv::ToQString(s));
  // Adding to an empty box makes Qt pick the first item, so the index is set even when it is -1.
  // With index 4 and three items left, the pick is cleared and the next line puts the old text
  // back.
  box->setCurrentIndex(index < items_.Count() ? index : -1);
  if (box->isEditable() && index >= items_.Count()) box->setEditText(text);
}

int TComboBox::ItemIndex() const { return Box()->currentIndex(); }

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  QSignalBlocker block(Box());
  Box()->setCurrentIndex(index);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  int index = ItemIndex();
  QSignalBlocker block(Box());
  Box()->setEditable(style == csDropDown);
  Box()->setCurrentIndex(index);
  // setEditable(true) makes a new line edit, which has to be given the palette.
  ColorChanged();
}

std::string TComboBox::Caption() const {
  if (style_ == csDropDown) return trv::FromQString(Box()->currentText());
  int i = ItemIndex();
  return i >= 0 ? items_.Strings(i) : std::string();
}

void TComboBox::SetCaption(const std::string& text) {
  QSignalBlocker block(Box());
  if (style_ == csDropDownList) {
    Box()->setCurrentIndex(items_.IndexOf(text));
    return;
  }
  int i = items_.IndexOf(text);
  // IndexOf ignores case, so the exact text is compared too: with an item "Red", the caption "red"
  // is shown as given without picking the item.
  if (i >= 0 && items_.Strings(i) == text) Box()->setCurrentIndex(i);
  Box()->setEditText(trv::ToQString(text));
}

void TComboBox::ColorChanged() {
  QPalette pal = Box()->palette();
  pal.setColor(QPalette::Base, trv::ToQColor(Color()));
  pal.setColor(QPalette::Button, trv::ToQColor(Color()));
  Box()->setPalette(pal);
  if (QLineEdit* e = Box()->lineEdit()) e->setPalette(pal);
  TWinControl::ColorChanged();
}
