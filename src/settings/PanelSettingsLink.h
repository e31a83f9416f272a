// PanelSettingsLink: the scenario's view of the settings panel (CSettingsLink) over the real
// controls of Panel_Zirwantelos. Controls are found by their names on the panel ("Zirwantelos"
// followed by the control's own name, e.g. ZirwantelosCkPoziom), searched anew at every call, so
// the link holds nothing but the panel. A control that is not on the panel reads as unchecked,
// empty, position 0 or no items, and writes to it are dropped. A combo box with no item selected,
// or missing, reads as its default item (CBKategoria "Ludzie", CBInfoPanel "poziom", CBSzybkosc
// "normalne"), so the scenario never sees a tempo of 0.
//
// The link does not own the panel; it must not outlive it.
#pragma once

#include <string>

#include "scenario/SettingsLink.h"

class TControl;
class TPanel;
class TWinControl;

namespace trv {

class PanelSettingsLink : public CSettingsLink {
 public:
  explicit PanelSettingsLink(TPanel* panel);
  // The panel read from now on (null: none).
  void SetPanel(TPanel* panel) { panel_ = panel; }

  bool IsChecked(Check box) const override;
  std::string EditText(Edit edit) const override;
  int LevelPosition() const override;
  void SetLevelPosition(int position) override;
  int ComboIndex(Combo combo) const override;
  int ComboCount(Combo combo) const override;
  void SetComboIndex(Combo combo, int index) override;
  std::string ComboItemText(Combo combo, int index) const override;
  void ShowMessage(const std::string& text) override;
  // The values of the group of cues last, and only when one of them is off its default.
  std::string SnapshotText() const override;
  CueSettings Cues() const override;

 private:
  // The control of that name (without the prefix) and exact class, or null.
  TControl* Find(const char* name, const char* className) const;

  TPanel* panel_;
};

}  // namespace trv
