// THelpScreen: the help that F1 shows over the exercise window while the task stands still: how
// the patient answers (with keys, the mouse, by dragging, on a touch screen), the therapist's
// keys, and how to go back to the task. A panel over the whole window, hidden until the window
// shows it; Fit lays its texts out for a size: the body's font as large as fits (up to a limit),
// its paragraphs wrapped at the width; the window's size sets where the title's and the footer's
// sizes start. Each of the patient's three steps has a drawing of it (THelpPicture) in a column
// left of the body, beside the step's first line; the step's text takes at least the drawing's
// height, so no drawing covers another or the text. The window owns it; its labels are its own. Texts are
// Windows-1250.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/Panel.h"

class TLabel;
class THelpPicture;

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
  // With cues switched on, the therapist's key for one ends the therapist's last line.
  static const std::string& TherapistCueLine();
  void SetCuesShown(bool shown) { cues_ = shown; }

  // The drawing beside a paragraph of BodyParagraphs (0 to 2), or -1 when it has none.
  static int PictureOfParagraph(int paragraph);

  TLabel* Title = nullptr;
  TLabel* Body = nullptr;
  TLabel* Footer = nullptr;
  // The drawings of choosing, moving and confirming; owned by the screen.
  std::array<THelpPicture*, 3> Pictures{};

 private:
  bool cues_ = false;
};
