// InfoPanel: the training summary ("Trening - podsumowanie") that the exercise window shows
// while a training is paused: the date and time of the pause, the working time and the time
// left, the initial and current level, the numbers of correct, wrong and delayed answers with
// their shares, the corrections and the auditory presentations.
//
// A fixed 457 x 230 panel placed in the lower middle of the screen; on a screen larger than
// 1024 x 768 the panel, its labels' places and its type grow in proportion (by the smaller of the
// screen's width over 1024 and its height over 768), so that the figures stay readable. Its labels and its
// two group boxes ("Poziom", "Odpowiedzi") are owned by the panel and destroyed with it. The creator gives it
// its parent and hides it. ShowSummary fills every value from the record it is handed and shows the panel;
// the panel keeps nothing else between showings.
#pragma once

#include "platform/DateTime.h"
#include "records/ScriptRecords.h"
#include "ui/Panel.h"

class TGroupBox;
class TLabel;

class InfoPanel : public TPanel {
 public:
  static constexpr int kWidth = 457;
  static constexpr int kHeight = 230;

  // Builds the panel for the screen's size as it is now (Screen).
  explicit InfoPanel(TComponent* owner);

  // How much the panel grows on a screen: num / den, 1 / 1 up to 1024 x 768 in either direction.
  struct Scale {
    int num, den;
    bool operator==(const Scale&) const = default;
  };
  static Scale ScaleFor(int screenWidth, int screenHeight);

  const char* ClassName() const override { return "InfoPanel"; }

  // results: the figures to show (for a pause, the snapshot made at that moment); limit: the
  // training-time limit as a time of day. The time left is limit - results.WorkTime, and
  // 0:00:00 once the working time has passed the limit. Each share is count * 100 / total in
  // whole percent (total = Correct + Incorrect + TimeExp, taken as 1 when it is 0), written with
  // two decimals and the Polish decimal comma ("33,00").
  void ShowSummary(const TRN_RESULTS& results, trv::TDateTime limit);

  // The value labels, for the window's tests and its own use; owned by the panel.
  TLabel* PauseMoment() const { return pauseMoment_; }
  TLabel* WorkTime() const { return workTime_; }
  TLabel* TimeLeft() const { return timeLeft_; }
  TLabel* LevelStart() const { return levelStart_; }
  TLabel* LevelNow() const { return levelNow_; }
  TLabel* CorrectCount() const { return correct_; }
  TLabel* WrongCount() const { return wrong_; }
  TLabel* DelayedCount() const { return delayed_; }
  TLabel* CorrectShare() const { return correctShare_; }
  TLabel* WrongShare() const { return wrongShare_; }
  TLabel* DelayedShare() const { return delayedShare_; }
  TLabel* Corrections() const { return corrections_; }
  TLabel* Presentations() const { return presentations_; }
  TGroupBox* LevelBox() const { return levelBox_; }
  TGroupBox* AnswersBox() const { return answersBox_; }

 private:
  TLabel* AddLabel(TWinControl* parent, const std::string& text, int x, int y, bool value);
  // A length of the 1024 x 768 layout on this panel, truncated.
  int Scaled(int value) const;

  Scale scale_;

  TGroupBox* levelBox_ = nullptr;
  TGroupBox* answersBox_ = nullptr;
  TLabel* pauseMoment_ = nullptr;
  TLabel* workTime_ = nullptr;
  TLabel* timeLeft_ = nullptr;
  TLabel* levelStart_ = nullptr;
  TLabel* levelNow_ = nullptr;
  TLabel* correct_ = nullptr;
  TLabel* wrong_ = nullptr;
  TLabel* delayed_ = nullptr;
  TLabel* correctShare_ = nullptr;
  TLabel* wrongShare_ = nullptr;
  TLabel* delayedShare_ = nullptr;
  TLabel* corrections_ = nullptr;
  TLabel* presentations_ = nullptr;
};
