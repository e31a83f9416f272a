/*
 * Builds message-box requests and maps buttons to captions and modal results. ShowMessage and
 * MessageDlg fill a TMessageRequest directly and return through Application->ShowMessageBox, while
 * MessageRequestFromFlags only decodes a flag word into a request. One table, kAnswerOrder, serves
 * both the result of a single button and the default answer of a set, so the two cannot disagree.
 */
#include "ui/MessageBoxes.h"

#include "platform/Cp1250.h"
#include "ui/Application.h"
#include "ui/ModalResult.h"

namespace {

// The buttons in the order a box answers without a person, with their answers.
struct ButtonAnswer {
  TMsgDlgBtn button;
  int result;
};

// The order is significant: DefaultMessageAnswer takes the first entry found in the set, whatever
// the bit values. A box with Yes, No and Cancel therefore answers mrCancel, because Cancel stands
// before Yes here.
constexpr ButtonAnswer kAnswerOrder[] = {
    {mbOK, mrOk},       {mbCancel, mrCancel}, {mbYes, mrYes},       {mbNo, mrNo},
    {mbAbort, mrAbort}, {mbRetry, mrRetry},   {mbIgnore, mrIgnore},
};

}  // namespace

int MessageButtonResult(TMsgDlgBtn button) {
  for (const ButtonAnswer& k : kAnswerOrder)
    if (k.button == button) return k.result;
  return mrNone;
}

int DefaultMessageAnswer(TMsgDlgButtons buttons) {
  for (const ButtonAnswer& k : kAnswerOrder)
    if (buttons.Contains(k.button)) return k.result;
  // Reached for an empty set, which then answers like a lone OK button.
  return mrOk;
}

std::string MessageDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Uwaga";
    case mtError:
      return "Błąd"_cp;
    case mtInformation:
      return "Informacja";
    case mtConfirmation:
      return "Potwierdzenie";
    case mtCustom:
      break;
  }
  return Application->Title();
}

std::string MessageButtonCaption(TMsgDlgBtn button) {
  switch (button) {
    case mbOK:
      return "OK";
    case mbCancel:
      return "Anuluj";
    case mbYes:
      return "Tak";
    case mbNo:
      return "Nie";
    case mbAbort:
      return "Przerwij";
    case mbRetry:
      return "Ponów"_cp;
    case mbIgnore:
      return "Ignoruj";
  }
  return "";
}

TMessageRequest MessageRequestFromFlags(const std::string& text, const std::string& caption, int flags) {
  TMessageRequest r;
  r.text = text;
  r.caption = caption;
  // The icon bits are compared as one number, not tested bit by bit, because MB_ICONWARNING (0x30)
  // contains the bits of both MB_ICONERROR and MB_ICONQUESTION. For flags 0x34, 0x30 selects
  // mtWarning here and 0x04 selects Yes and No below.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      r.type = mtError;
      break;
    case MB_ICONQUESTION:
      r.type = mtConfirmation;
      break;
    case MB_ICONWARNING:
      r.type = mtWarning;
      break;
    case MB_ICONINFORMATION:
      r.type = mtInformation;
      break;
    default:
      r.type = mtCustom;
      break;
  }
  TMsgDlgButtons b;
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      b << mbOK << mbCancel;
      break;
    case MB_ABORTRETRYIGNORE:
      b << mbAbort << mbRetry << mbIgnore;
      break;
    case MB_YESNOCANCEL:
      b << mbYes << mbNo << mbCancel;
      break;
    case MB_YESNO:
      b << mbYes << mbNo;
      break;
    case MB_RETRYCANCEL:
      b << mbRetry << mbCancel;
      break;
    // Takes MB_OK (0) and unlisted values alike, so a request built here has at least one button.
    default:
      b << mbOK;
      break;
  }
  r.buttons = b;
  return r;
}

void ShowMessage(const std::string& text) {
  Application->ShowMessageBox({text, Application->Title(), mtCustom, mbOK});
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Application->ShowMessageBox({text, MessageDlgCaption(type), type, buttons});
}
