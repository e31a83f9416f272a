// TZirwantelosPanelForm: the settings form. Its only content is the panel Panel_Zirwantelos
// (608 x 309, lowered bevels), which the host embeds in its own settings dialog (GetPanelAddress)
// or shows with the form as a dialog. The form builds the panel empty: no settings control is on
// it yet, so the settings link finds none and the scenario's reads of the panel fail.
//
// Ownership: the module creates the form without an owner and destroys it explicitly. The form
// owns the panel and the settings link through which the scenario reads and writes the panel.
// The owner handed to the constructor (the host's application object) is kept for the controls
// that will be built on the panel (ControlsOwner).
#pragma once

#include <memory>

#include "settings/PanelSettingsLink.h"
#include "ui/Form.h"
#include "ui/Panel.h"

class TZirwantelosPanelForm : public TForm {
 public:
  explicit TZirwantelosPanelForm(TComponent* owner);
  ~TZirwantelosPanelForm() override;

  const char* ClassName() const override { return "TZirwantelosPanelForm"; }

  TPanel* Panel_Zirwantelos = nullptr;  // owned by the form
  // The owner of the controls built on the panel.
  TComponent* ControlsOwner() const { return controlsOwner_; }
  // The scenario's view of the panel; lives as long as the form.
  trv::CSettingsLink& SettingsLink() { return *link_; }

 private:
  TComponent* controlsOwner_;
  std::unique_ptr<trv::PanelSettingsLink> link_;
};
