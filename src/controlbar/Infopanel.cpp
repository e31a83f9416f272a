/*
 * Lays out a training summary once, at a scale taken from the screen, and later fills it with
 * figures. The constructor places fixed captions next to value labels that hold the text "Data"
 * until ShowSummary replaces it from a results record. Positions and sizes inside the panel are
 * design units that pass through Scaled, so scale_ has to be set before the first label is made.
 */
#include "controlbar/Infopanel.h"

#include <string>

#include "platform/Cp1250.h"
#include "platform/FormatFloat.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// Whole percent, truncated; 64-bit so that no count can overflow.
std::string Share(long long count, long long total) {
  // The division is done on integers before the conversion, so 1 of 3 gives 33 with two zero
  // decimals, and three equal shares add up to 99. total must not be zero.
  return trv::FormatFloat("#,##0.00", static_cast<double>(count * 100 / total));
}

}  // namespace

// Cross-multiplying compares width/1024 with height/768 without rounding: 1920 x 1080 gives
// 1474560 against 1105920, so the height decides and the scale is 1080/768.
InfoPanel::Scale InfoPanel::ScaleFor(int screenWidth, int screenHeight) {
  // The smaller of the two ratios, so that the panel fits a tall screen as well as a wide one.
  Scale scale = static_cast<long long>(screenWidth) * 768 < static_cast<long long>(screenHeight) * 1024
                    ? Scale{screenWidth, 1024}
                    : Scale{screenHeight, 768};
  // The layout grows on large screens but is never shrunk below its design size.
  if (scale.num < scale.den) scale = Scale{1, 1};
  return scale;
}

int InfoPanel::Scaled(int value) const {
  // Multiplying first keeps the fraction until the final truncation: 185 at 1080/768 becomes 260.
  return static_cast<int>(static_cast<long long>(value) * scale_.num / scale_.den);
}

InfoPanel::InfoPanel(TComponent* owner) : TPanel(owner), scale_(ScaleFor(Screen->Width(), Screen->Height())) {
  const int width = Scaled(kWidth), height = Scaled(kHeight);
  // Centred across the screen, with about 13% of the screen height left free below the panel.
  SetBounds((Screen->Width() - width) / 2,
            static_cast<int>(Screen->Height() - height - 0.13 * Screen->Height()), width, height);
  SetCaption("");
  SetParentFont(false);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-Scaled(11));

  AddLabel(this, "Trening - podsumowanie", 8, 8, true);
  AddLabel(this, "Zatrzymanie", 32, 40, false);
  pauseMoment_ = AddLabel(this, "Data", 128, 40, true);
  AddLabel(this, "Czas treningu", 32, 64, false);
  workTime_ = AddLabel(this, "Data", 128, 64, true);
  AddLabel(this, "Czas do końca"_cp, 232, 64, false);
  timeLeft_ = AddLabel(this, "Data", 328, 64, true);
  AddLabel(this, "Liczba prezentacji dźwiękowych"_cp, 30, 208, false);
  presentations_ = AddLabel(this, "Data", 260, 208, true);

  levelBox_ = new TGroupBox(this);
  levelBox_->SetParent(this);
  levelBox_->SetCaption("Poziom");
  levelBox_->SetBounds(Scaled(24), Scaled(88), Scaled(185), Scaled(57));
  levelBox_->SetTabOrder(1);
  AddLabel(levelBox_, "początkowy"_cp, 8, 16, false);
  AddLabel(levelBox_, "aktualny", 8, 36, false);
  levelStart_ = AddLabel(levelBox_, "Data", 104, 16, true);
  levelNow_ = AddLabel(levelBox_, "Data", 104, 36, true);

  answersBox_ = new TGroupBox(this);
  answersBox_->SetParent(this);
  answersBox_->SetCaption("Odpowiedzi");
  answersBox_->SetBounds(Scaled(232), Scaled(88), Scaled(205), Scaled(105));
  answersBox_->SetTabOrder(2);
  AddLabel(answersBox_, "prawidłowe"_cp, 8, 16, false);
  AddLabel(answersBox_, "błędne"_cp, 8, 32, false);
  AddLabel(answersBox_, "opóźnione"_cp, 8, 48, false);
  AddLabel(answersBox_, "Poprawek", 8, 80, false);
  correct_ = AddLabel(answersBox_, "Data", 88, 16, true);
  wrong_ = AddLabel(answersBox_, "Data", 88, 32, true);
  delayed_ = AddLabel(answersBox_, "Data", 88, 48, true);
  corrections_ = AddLabel(answersBox_, "Data", 96, 80, true);
  // Bracket, number and percent sign are separate labels, so ShowSummary sets the bare number.
  // Corrections, at 80, have no share.
  for (int y : {16, 32, 48}) AddLabel(answersBox_, "(", 120, y, false);
  correctShare_ = AddLabel(answersBox_, "Data", 126, 16, true);
  wrongShare_ = AddLabel(answersBox_, "Data", 126, 32, true);
  delayedShare_ = AddLabel(answersBox_, "Data", 126, 48, true);
  for (int y : {16, 32, 48}) AddLabel(answersBox_, "%)", 170, y, false);
}

// The panel owns every label, even one shown in a group box; x and y are unscaled and relative to
// parent.
TLabel* InfoPanel::AddLabel(TWinControl* parent, const std::string& text, int x, int y, bool value) {
  auto* label = new TLabel(this);
  label->SetParent(parent);
  label->SetLeft(Scaled(x));
  label->SetTop(Scaled(y));
  if (value) {
    label->Font().SetStyle(TFontStyles() << fsBold);
    label->Font().SetColor(clWindowText);
  }
  label->SetCaption(text);
  return label;
}

void InfoPanel::ShowSummary(const TRN_RESULTS& results, trv::TDateTime limit) {
  pauseMoment_->SetCaption(trv::FormatShortDate(results.DateTime) + " " +
                           trv::FormatLongTime(results.DateTime));
  const trv::TDateTime left = limit - results.WorkTime;
  // Work beyond the limit shows as zero time left, not as a negative time.
  timeLeft_->SetCaption(trv::FormatLongTime(left > 0 ? left : 0));
  workTime_->SetCaption(trv::FormatLongTime(results.WorkTime));
  levelStart_->SetCaption(std::to_string(results.LevelStart));
  levelNow_->SetCaption(std::to_string(results.LevelStop));
  presentations_->SetCaption(std::to_string(results.Presentations));
  corrections_->SetCaption(std::to_string(results.Corrections));
  correct_->SetCaption(std::to_string(results.Correct));
  wrong_->SetCaption(std::to_string(results.Incorrect));
  delayed_->SetCaption(std::to_string(results.TimeExp));
  // Widening the first operand makes the whole sum 64-bit. Corrections are not part of it.
  long long total = static_cast<long long>(results.Correct) + results.Incorrect + results.TimeExp;
  // Without any answers the divisor becomes 1, so each share shows 0 instead of dividing by zero.
  if (total == 0) total = 1;
  correctShare_->SetCaption(Share(results.Correct, total));
  wrongShare_->SetCaption(Share(results.Incorrect, total));
  delayedShare_->SetCaption(Share(results.TimeExp, total));
  Show();
}
