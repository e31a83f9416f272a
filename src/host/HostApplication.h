// HostApplication: trv-host's application object, the one the module installs in place of its
// own. It is the layer's application with two ways of answering message boxes without a person:
//
// - With SetSelfAnswering(true) (robot mode) every box answers itself with its first button
//   (OK, Cancel, Yes, ... in that order) and its caption and text go to standard error.
// - Between BeginCapture() and EndCapture() every box is answered the same way but shown nowhere;
//   EndCapture() returns the texts of the boxes raised meanwhile (Windows-1250). Capturing wins
//   over self-answering.
//
// Otherwise boxes are shown as the layer shows them.
#pragma once

#include <string>
#include <vector>

#include "ui/Application.h"

namespace trv {

class HostApplication : public TApplication {
 public:
  void SetSelfAnswering(bool on) { selfAnswering_ = on; }
  void BeginCapture();
  std::vector<std::string> EndCapture();

  int ShowMessageBox(const TMessageRequest& request) override;
  // The results box of a session (ResultsDialog.h): answered as every other box when no person
  // is to see it, else shown with its type grown to the screen.
  int ShowResultsBox(const TMessageRequest& request);

 private:
  // Answers the box when no person is to see it (capturing, self-answering); false otherwise.
  bool AnsweredAlone(const TMessageRequest& request, int* answer);

  bool selfAnswering_ = false;
  bool capturing_ = false;
  std::vector<std::string> captured_;
};

}  // namespace trv
