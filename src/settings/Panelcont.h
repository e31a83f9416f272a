// TZirwantelosPanelForm: the settings form. Its only visible content is the panel
// Panel_Zirwantelos, which the host embeds in its own settings dialog (GetPanelAddress) or shows
// with the form as a dialog. The panel's controls are the only store of the settings: the
// scenario reads them at each session start and writes the reached level and the tempo back.
//
// Ownership: the module creates the form without an owner and destroys it explicitly. The owner
// handed to the constructor (the host's application object) becomes the owner of the controls
// built on the panel; they are destroyed with the panel, which the form owns. The form also
// owns the settings link through which the scenario reads and writes the panel.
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
  CSettingsLink& SettingsLink() { return *link_; }

 private:
  TComponent* controlsOwner_;
  std::unique_ptr<PanelSettingsLink> link_;
};
