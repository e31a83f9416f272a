// THelpScreen: the help that F1 shows over the exercise window while the task stands still: how
// the patient answers (with keys, the mouse, by dragging, on a touch screen), the therapist's
// keys, and how to go back to the task. A panel over the whole window, hidden until the window
// shows it; Fit lays its texts out for a size: the body's font as large as fits (up to a limit),
// its paragraphs wrapped at the width; the window's size sets where the title's and the footer's
// sizes start. The window owns it; its labels are its own. Texts are Windows-1250.
#pragma once

#include <string>
#include <vector>

#include "ui/Panel.h"

class TLabel;

class THelpScreen : public TPanel {
 public:
  explicit THelpScreen(TComponent* owner);

  const char* ClassName() const override { return "THelpScreen"; }

  // Covers (0, 0, width, height) of the parent and fits the texts into it.
  void Fit(int width, int height);

  // The body's paragraphs: the patient's steps, then the therapist's keys. Fit breaks them into
  // lines at the width, continuation lines indented.
  static const std::vector<std::string>& BodyParagraphs();
  // With cues switched on, a paragraph on asking for one comes after the patient's steps (Fit
  // next lays it out).
  static const std::vector<std::string>& CueParagraphs();
  void SetCuesShown(bool shown) { cues_ = shown; }

  TLabel* Title = nullptr;
  TLabel* Body = nullptr;
  TLabel* Footer = nullptr;

 private:
  bool cues_ = false;
};
