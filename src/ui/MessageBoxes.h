// Message boxes: a text with a caption, an icon and a set of buttons, shown modally; the answer
// is the modal result of the button pressed (mrOk, mrCancel, ...).
//
// All of them go through Application->ShowMessageBox, so the host's application decides how
// they appear: shown with Qt, or (tests, the fast host) recorded and answered without a person
// (TApplication::SetRecordMessageBoxes).
//
//   ShowMessage(text)                     a plain box: the application's title, no icon, OK.
//   MessageDlg(text, mtError, mbOK)       the error box: error icon, the title "Błąd", one OK button.
//   Application->MessageBox(text, caption, MB_OK | MB_ICONERROR)   the platform's flags.
#pragma once

#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };

class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(TMsgDlgBtn b) : bits_(b) {}
  constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ & b) != 0; }
  constexpr TMsgDlgButtons& operator<<(TMsgDlgBtn b) {
    bits_ |= b;
    return *this;
  }
  constexpr unsigned Bits() const { return bits_; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  unsigned bits_ = 0;
};

// The platform's message-box flags: one button set plus one icon.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;

struct TMessageRequest {
  std::string text;
  std::string caption;
  TMsgDlgType type = mtCustom;  // mtCustom: no icon
  TMsgDlgButtons buttons = mbOK;
};

// One recorded message box and the answer it got.
struct TMessageRecord {
  std::string text;
  std::string caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  int answer;
};

// The title a message dialog of this type gets, in Polish: "Błąd", "Uwaga", "Informacja",
// "Potwierdzenie"; a box without an icon has the application's title. Windows-1250.
std::string MessageDlgCaption(TMsgDlgType type);
// The Polish caption of a button ("OK", "Anuluj", "Tak", "Nie", ...). Windows-1250.
std::string MessageButtonCaption(TMsgDlgBtn button);
// The modal result a press on the button gives (mrOk for mbOK, ...).
int MessageButtonResult(TMsgDlgBtn button);
// The answer a box gives without a person: its first button in the order OK, Cancel, Yes, No,
// Abort, Retry, Ignore.
int DefaultMessageAnswer(TMsgDlgButtons buttons);
// The request for the platform's flags.
TMessageRequest MessageRequestFromFlags(const std::string& text, const std::string& caption, int flags);

void ShowMessage(const std::string& text);
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
