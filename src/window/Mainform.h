// TZirwantelosMainForm: the exercise window, in which a training session runs.
//
// The module creates it once (InitializeScriptForms) with the module's own application object as
// owner, and destroys it explicitly (FinalizeScriptForms). Creating it builds the scenario, which
// opens the archive next to the host executable and starts the log; the window then loads the
// material. When that fails both the material-unusable and the text-data-missing flags are set and
// no session can run; otherwise the missing-pictures report is written and the module's random
// source is seeded with the time.
//
// The window owns its scenario (embedded) and keeps a non-owning link to the settings panel,
// set by ShowExerForm for the length of a session. The results callback is the host's; the
// window calls it once per closed session with the scenario's session record.
#pragma once

#include "records/ScriptRecords.h"
#include "scenario/Cthisscenario.h"
#include "ui/Form.h"

namespace trv {
class CSettingsLink;
}

class TZirwantelosMainForm : public TForm {
 public:
  using ResultsCallback = void (*)(TRN_RESULTS&);

  explicit TZirwantelosMainForm(TComponent* owner);
  ~TZirwantelosMainForm() override;

  const char* ClassName() const override { return "TZirwantelosMainForm"; }

  CThisScenario& Scenario() { return scenario_; }
  bool MaterialUnusable() const { return materialUnusable_; }
  bool TextDataMissing() const { return textDataMissing_; }

  void SetResultsCallback(ResultsCallback callback) { callback_ = callback; }
  ResultsCallback Callback() const { return callback_; }
  // The settings panel the scenario reads at the session's start and snapshots at its end.
  void SetSettingsLink(trv::CSettingsLink* link) { scenario_.settingsPanel = link; }

  // Set when the session was ended by the user (Esc).
  bool UserBreak() const { return userBreak_; }

 protected:
  void FormShow();
  void FormClose();

 private:
  CThisScenario scenario_;
  bool materialUnusable_ = false;
  bool textDataMissing_ = false;
  bool userBreak_ = false;
  ResultsCallback callback_ = nullptr;
};
