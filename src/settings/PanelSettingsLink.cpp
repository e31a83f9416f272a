/*
 * Finds each control by prefixed name and exact class, then turns its state into plain values for
 * the scenario. Nothing is cached, so a reader sees whatever the panel holds at that moment. The
 * getters and setters go through Find, while SnapshotText walks the whole panel with CollectParams
 * and asks Cues whether the cue group belongs in the text. Every path copes with a null panel or
 * an absent control by falling back to a default.
 */
#include "settings/PanelSettingsLink.h"

#include <algorithm>
#include <cstring>

#include "settings/Cthispanelcont.h"
#include "support/Parlist.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/ControlParams.h"
#include "ui/Edit.h"
#include "ui/MessageBoxes.h"
#include "ui/Panel.h"
#include "ui/UpDown.h"

namespace trv {

namespace {

const std::string kPrefix = "Zirwantelos";

// Depth-first search in child order: a control is tested before its own children, and the first
// match wins. Testing the class along with the name is what makes the callers' static_cast valid,
// so the class string and the cast type must change together.
TControl* FindIn(TWinControl* container, const std::string& name, const char* className) {
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    if (child->Name() == name && std::strcmp(child->ClassName(), className) == 0) return child;
    if (TWinControl* inner = child->AsWinControl()) {
      if (TControl* found = FindIn(inner, name, className)) return found;
    }
  }
  return nullptr;
}

}  // namespace

PanelSettingsLink::PanelSettingsLink(TPanel* panel) : panel_(panel) {}

TControl* PanelSettingsLink::Find(const char* name, const char* className) const {
  if (!panel_) return nullptr;
  return FindIn(panel_, kPrefix + name, className);
}

bool PanelSettingsLink::IsChecked(Check box) const {
  auto* check = static_cast<TCheckBox*>(Find(ControlName(box), "TCheckBox"));
  return check && check->Checked();
}

std::string PanelSettingsLink::EditText(Edit edit) const {
  auto* control = static_cast<TEdit*>(Find(ControlName(edit), "TEdit"));
  return control ? control->Text() : std::string();
}

int PanelSettingsLink::LevelPosition() const {
  auto* upDown = static_cast<TUpDown*>(Find("UDPoziom", "TUpDown"));
  return upDown ? upDown->Position() : 0;
}

void PanelSettingsLink::SetLevelPosition(int position) {
  if (auto* upDown = static_cast<TUpDown*>(Find("UDPoziom", "TUpDown"))) upDown->SetPosition(position);
}

int PanelSettingsLink::ComboIndex(Combo combo) const {
  const int defaultItem = combo == Combo::Kategoria ? 0 : 1;
  auto* box = static_cast<TComboBox*>(Find(ControlName(combo), "TComboBox"));
  if (!box) return defaultItem;
  const int index = box->ItemIndex();
  // With nothing selected the default is capped at the last item: a single-item list gives 0
  // instead of 1, and an empty one gives -1.
  return index >= 0 ? index : std::min(defaultItem, box->Items().Count() - 1);
}

int PanelSettingsLink::ComboCount(Combo combo) const {
  auto* box = static_cast<TComboBox*>(Find(ControlName(combo), "TComboBox"));
  return box ? box->Items().Count() : 0;
}

void PanelSettingsLink::SetComboIndex(Combo combo, int index) {
  if (auto* box = static_cast<TComboBox*>(Find(ControlName(combo), "TComboBox"))) box->SetItemIndex(index);
}

std::string PanelSettingsLink::ComboItemText(Combo combo, int index) const {
  auto* box = static_cast<TComboBox*>(Find(ControlName(combo), "TComboBox"));
  if (!box || index < 0 || index >= box->Items().Count()) return {};
  return box->Items()[index];
}

// The leading :: is needed: unqualified, the name would find this member and recurse without end.
void PanelSettingsLink::ShowMessage(const std::string& text) { ::ShowMessage(text); }

std::string PanelSettingsLink::SnapshotText() const {
  if (!panel_) return {};
  LPAR params;
  CollectParams(ControlParamSource(*panel_), params);
  // The cues' group at its defaults leaves the snapshot as it was before the group existed.
  LPAR cues;
  // The loop header has no increment because erase already returns the next element; each cue pair
  // is copied before its node goes.
  for (auto it = params.begin(); it != params.end();) {
    const std::vector<std::string>& names = CThisPanelCont::CueControlNames();
    const bool cue = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& name) { return it->name == kPrefix + name; });
    if (!cue) {
      ++it;
      continue;
    }
    cues.push_back(*it);
    it = params.erase(it);
  }
  std::string text = ParamsToText(params);
  const CueSettings c = Cues();
  // ParamsToText sorts by name, so the cue pairs need a call of their own to stay behind the
  // others.
  if (!c.cues.empty() || c.words != 4 || !c.cuedCountsRight) text += ParamsToText(cues);
  return text;
}

CSettingsLink::CueSettings PanelSettingsLink::Cues() const {
  CueSettings cues;
  auto checked = [this](const char* name) {
    // An absent box counts as a cue that is off.
    auto* box = static_cast<TCheckBox*>(Find(name, "TCheckBox"));
    return box && box->Checked();
  };
  auto* order = static_cast<TComboBox*>(Find("CBPodpowiedzKolejnosc", "TComboBox"));
  cues.cues = CThisPanelCont::CueLetters(order ? order->ItemIndex() : 0, checked("CkPodpowiedzGlos"),
                                         checked("CkPodpowiedzLitera"), checked("CkPodpowiedzMniej"));
  if (auto* words = static_cast<TComboBox*>(Find("CBLiczbaSlow", "TComboBox"))) {
    const int index = words->ItemIndex();
    // Items 0, 1 and 2 mean 2, 3 and 4 words; no selection (-1) keeps the default of CueSettings.
    if (index >= 0 && index <= 2) cues.words = index + 2;
  }
  if (auto* counted = static_cast<TCheckBox*>(Find("CkPodpowiedzDobrze", "TCheckBox")))
    cues.cuedCountsRight = counted->Checked();
  return cues;
}

}  // namespace trv
