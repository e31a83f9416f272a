/*
 * Both kinds of box first go through AnsweredAlone, which works out the default answer but returns
 * true only when nobody is to see the box; on false the callers drop that answer and show one.
 * Captured texts stay in Windows-1250.
 */
#include "host/HostApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "host/ResultsDialog.h"
#include "platform/Cp1250.h"
#include "ui/QtMessageBox.h"
#include "ui/Screen.h"

namespace trv {

void HostApplication::BeginCapture() {
  capturing_ = true;
  captured_.clear();
}

std::vector<std::string> HostApplication::EndCapture() {
  capturing_ = false;
  return std::move(captured_);
}

bool HostApplication::AnsweredAlone(const TMessageRequest& request, int* answer) {
  // A request without buttons counts as having OK alone.
  const TMsgDlgButtons buttons = request.buttons.Bits() ? request.buttons : TMsgDlgButtons(mbOK);
  *answer = DefaultMessageAnswer(buttons);
  if (capturing_) {
    captured_.push_back(request.text);
    return true;
  }
  if (selfAnswering_) {
    std::string text = Cp1250ToUtf8(request.text);
    // Keeps the report on one line: "A\nB" becomes "A | B". The replacement holds no line feed, so
    // the search moves on.
    for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, " | ");
    std::fprintf(stderr, "trv-host: okno komunikatu \"%s\": %s\n", Cp1250ToUtf8(request.caption).c_str(),
                 text.c_str());
    std::fflush(stderr);
    return true;
  }
  return false;
}

int HostApplication::ShowMessageBox(const TMessageRequest& request) {
  int answer = 0;
  if (AnsweredAlone(request, &answer)) return answer;
  return TApplication::ShowMessageBox(request);
}

int HostApplication::ShowResultsBox(const TMessageRequest& request) {
  int answer = 0;
  if (AnsweredAlone(request, &answer)) return answer;
  // Qt widgets need a QApplication; a bare QCoreApplication, or none, leaves the box to the layer.
  if (RecordsMessageBoxes() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return TApplication::ShowMessageBox(request);
  std::unique_ptr<QMessageBox> box = MakeResultsDialog(request, Screen->Width(), Screen->Height());
  return AnswerOf(box->exec(), request.buttons);
}

}  // namespace trv
