/*
 * Builds a QMessageBox from a request and translates the value it ends with back into a modal
 * result. kButtons drives both directions, and both normalise the set through Effective, so
 * AnswerOf should be given the same buttons the box was made from.
 */
#include "ui/QtMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/ModalResult.h"
#include "ui/QtText.h"

namespace trv {
namespace {

// The Qt button that shows each of the layer's message-box buttons.
struct ButtonKind {
  TMsgDlgBtn button;
  QMessageBox::StandardButton qt;
};

constexpr ButtonKind kButtons[] = {
    {mbOK, QMessageBox::Ok},         {mbCancel, QMessageBox::Cancel}, {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},         {mbAbort, QMessageBox::Abort},   {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},
};

// An empty set is treated as OK alone, both when building the box and when reading its answer.
TMsgDlgButtons Effective(TMsgDlgButtons buttons) { return buttons.Bits() ? buttons : TMsgDlgButtons(mbOK); }

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const TMessageRequest& request) {
  auto box = std::make_unique<QMessageBox>();
  box->setWindowTitle(ToQString(request.caption));
  box->setText(ToQString(request.text));
  switch (request.type) {
    case mtError:
      box->setIcon(QMessageBox::Critical);
      break;
    case mtWarning:
      box->setIcon(QMessageBox::Warning);
      break;
    case mtInformation:
      box->setIcon(QMessageBox::Information);
      break;
    case mtConfirmation:
      box->setIcon(QMessageBox::Question);
      break;
    case mtCustom:
      break;
  }
  const TMsgDlgButtons buttons = Effective(request.buttons);
  QMessageBox::StandardButtons qtButtons;
  for (const ButtonKind& k : kButtons)
    if (buttons.Contains(k.button)) qtButtons |= k.qt;
  box->setStandardButtons(qtButtons);
  // Captions come after setStandardButtons because that call creates the buttons; button() gives
  // null for kinds the box does not have.
  for (const ButtonKind& k : kButtons)
    if (QAbstractButton* b = box->button(k.qt)) b->setText(ToQString(MessageButtonCaption(k.button)));
  return box;
}

int AnswerOf(int pressed, TMsgDlgButtons buttons) {
  buttons = Effective(buttons);
  for (const ButtonKind& k : kButtons)
    if (pressed == k.qt && buttons.Contains(k.button)) return MessageButtonResult(k.button);
  // No button of the set matched. With only Yes and No the result is mrYes, since Yes comes first
  // in the default order.
  return buttons.Contains(mbCancel) ? mrCancel : DefaultMessageAnswer(buttons);
}

}  // namespace trv
