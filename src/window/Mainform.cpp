#include "window/Mainform.h"

#include <string>

#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "scenario/ModuleRandom.h"
#include "support/Log.h"

namespace {

const std::string kLogName = "trv_Zirwantelos";

}  // namespace

TZirwantelosMainForm::TZirwantelosMainForm(TComponent* owner) : TForm(owner) {
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  if (!scenario_.LoadMaterial()) {
    materialUnusable_ = true;
    textDataMissing_ = true;
    return;
  }
  scenario_.ReportMissingPictures();
  trv::SeedRandomFromClock();
}

TZirwantelosMainForm::~TZirwantelosMainForm() = default;

void TZirwantelosMainForm::FormShow() {
  userBreak_ = false;
  if (materialUnusable_) {
    Close();
    return;
  }
  scenario_.PropertiesFromForm();
  scenario_.StartSession();
}

void TZirwantelosMainForm::FormClose() {
  scenario_.CloseLevel();
  scenario_.FinishSession();
  TRN_RESULTS& results = scenario_.sessionResults;
  const int percent = results.Total >= 3 ? 99 : 0;
  WriteLog(kLogName, "Zamknięcie: "_cp + "Ekranow=" + std::to_string(results.Total) + ";" +
                         "CzasPracy=" + trv::FormatLongTime(results.WorkTime) + ";" +
                         "Percent=" + std::to_string(percent) + ";" + "UsrBreak=" + (userBreak_ ? "1" : "0") +
                         ";" + "Props=" + TrnText(results.Props) + "Script=" + TrnText(results.Script) + ";");

  // The aggregation runs once more for the host's record. The first run merged the levels and
  // emptied them, so this one adds nothing; it renews WorkTime, PauseTime and Props, so the record
  // the host gets counts the working time up to now, after the closing entry was written.
  scenario_.CloseLevel();
  scenario_.FinishSession();
  results.Percent = percent;
  results.UsrBreak = userBreak_;
  WriteLog(kLogName, "Ustawienia: LevelStart=" + std::to_string(results.LevelStart) + ";" +
                         "LevelStop=" + std::to_string(results.LevelStop) + ";" +
                         "Correct=" + std::to_string(results.Correct) + ";" + "Incorrect=" +
                         std::to_string(results.Incorrect) + ";" + "Total=" + std::to_string(results.Total) +
                         ";" + "TimeExp=" + std::to_string(results.TimeExp) + ";");
  if (callback_) callback_(results);
  scenario_.ResetSessionResults();
}
