/*
 * Answers message boxes itself while capturing or self-answering, with capture tested first, and
 * hands the others to the base class.
 */
#include "host/HostApplication.h"

#include <cstdio>

#include "platform/Cp1250.h"

namespace trv {

void HostApplication::BeginCapture() {
  capturing_ = true;
  captured_.clear();
}

std::vector<std::string> HostApplication::EndCapture() {
  capturing_ = false;
  return std::move(captured_);
}

int HostApplication::ShowMessageBox(const TMessageRequest& request) {
  // A request without buttons counts as one with OK, so there is a button to answer with.
  const TMsgDlgButtons buttons = request.buttons.Bits() ? request.buttons : TMsgDlgButtons(mbOK);
  if (capturing_) {
    captured_.push_back(request.text);
    return DefaultMessageAnswer(buttons);
  }
  if (selfAnswering_) {
    std::string text = Cp1250ToUtf8(request.text);
    // The search resumes at the replacement, which holds no line feed, so the loop ends.
    for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, " | ");
    std::fprintf(stderr, "trv-host: okno komunikatu \"%s\": %s\n", Cp1250ToUtf8(request.caption).c_str(),
                 text.c_str());
    std::fflush(stderr);
    return DefaultMessageAnswer(buttons);
  }
  return TApplication::ShowMessageBox(request);
}

}  // namespace trv
