// TZirwantelosPanelForm: the settings form. Its only visible content is the panel
// Panel_Zirwantelos with every setting of the exercise. The host either embeds that panel in its
// own settings dialog (GetPanelAddress; the panel is then parented to the host's window) or shows
// the form as a dialog of its own: ShowModal gives mrOk for "Zastosuj" (or Enter) and mrCancel
// for "Anuluj", Esc or closing the window. Either way the panel's controls are the only store of
// the settings: the scenario reads them at each session start through SettingsLink() and writes
// the reached level and the tempo back.
//
// Ownership: the form has no owner; the module creates it and destroys it explicitly. It owns
// Panel_Zirwantelos, its two buttons and the settings link. The owner handed to the constructor
// (the host's application object) becomes the owner of the controls built on the panel; they are
// destroyed with the panel. Should the panel be destroyed first (with a host window that embeds
// it), Panel_Zirwantelos becomes null and the link finds nothing.
#pragma once

#include <memory>

#include "settings/Cthispanelcont.h"
#include "settings/PanelSettingsLink.h"
#include "ui/Panel.h"

class TZirwantelosPanelForm : public CThisPanelCont {
 public:
  explicit TZirwantelosPanelForm(TComponent* owner);
  ~TZirwantelosPanelForm() override;

  const char* ClassName() const override { return "TZirwantelosPanelForm"; }

  TPanel* Panel_Zirwantelos = nullptr;
  // The scenario's view of the panel; lives as long as the form.
  trv::CSettingsLink& SettingsLink() { return *link_; }

 protected:
  void Notification(TComponent* destroyed) override;

 private:
  std::unique_ptr<trv::PanelSettingsLink> link_;
};
