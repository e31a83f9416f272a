/*
 * Assembles this module's settings panel from the shared groups of CBasePanelCont plus two of its
 * own, one for the exercise material and one for cues and difficulty. BuildPanel drives
 * everything: it creates the groups, prefixes the control names, limits the starting level and
 * then puts the form into levels mode. From then on clicks on CkPoziom and CkZestawy both end in
 * MaterialClick, which keeps the two modes exclusive. The fixed lists of categories and cue orders
 * fill the combo boxes, so a position in a list is also the item index.
 */
#include "settings/Cthispanelcont.h"

#include <algorithm>
#include <initializer_list>

#include "platform/Cp1250.h"
#include "platform/NumberText.h"

namespace {

constexpr TColor kPanelColor{140, 169, 217};

void SetHints(std::initializer_list<TControl*> controls, const std::string& hint) {
  for (TControl* c : controls) c->SetHint(hint);
}

}  // namespace

// The flags give the level and reaction-time rows a check box, while training time and corrections
// are always on. The order of the values matters: UpdateLevelRange reads the highest starting
// level as child 3.
CThisPanelCont::CThisPanelCont(TComponent* owner) : CBasePanelCont(owner, true, false, true, false) {
  materialTree.Clear();
  for (int value : {12, 9, 0, kHighestStartLevel}) materialTree.AddChild(CWezel<int>(value));
}

// Built on the first call and shared afterwards; reordering the names changes which category an
// item index of CBKategoria means.
const std::vector<std::string>& CThisPanelCont::Categories() {
  static const std::vector<std::string> names = {"Ludzie"_cp,  "Owoce i warzywa"_cp, "Jedzenie"_cp,
                                                 "Dom"_cp,     "Klimat"_cp,          "Rośliny i zwierzęta"_cp,
                                                 "Ubrania"_cp, "Transport"_cp,       "Przedmioty różne"_cp};
  return names;
}

CThisPanelCont::~CThisPanelCont() = default;

// The basic group must come first, since the lines after it use its controls and BuildCueGroup
// takes its position from it. The click handlers capture this, so the object must exist for as
// long as the boxes can be clicked.
void CThisPanelCont::BuildPanel(TPanel* target, TComponent* owner, TForm* form, bool keepColour,
                                TColor groupColor) {
  if (!keepColour) target->SetColor(kPanelColor);
  target->SetBevelOuter(bvNone);
  target->Font().SetName("Arial");
  fontSize = ChooseFontSize();
  target->Font().SetSize(fontSize);

  BuildBasicGroup(target, owner, groupColor, -1, -1);
  CkPoziom->SetVisible(true);
  CkPoziom->SetChecked(false);
  CkPoziom->OnClick = [this](TObject* sender) { CkPoziomClick(sender); };
  UDCzasReakcji->SetMax(10);
  UDCzasReakcji->SetPosition(5);

  BuildMaterialGroup(target, owner, groupColor);
  BuildThresholdsGroup(target, owner, groupColor);
  BuildFeedbackGroup(target, owner, groupColor);
  BuildDevicesGroup(target, owner, groupColor);
  BuildCueGroup(target, owner, groupColor);
  // Runs once, after all groups exist: a control added to target later would lack the prefix, and
  // a second run would put it in front again.
  PrefixNames(target, "Zirwantelos");
  UpdateLevelRange();
  CkPoziom->SetChecked(true);
  // Called directly so that the edit, up-down, sets box and category list match the checked
  // CkPoziom without depending on SetChecked to run the handler.
  MaterialClick(CkPoziom);
  BuildButtons(target, form);
  form->SetBounds(form->Left(), form->Top(), 630, 355);
}

void CThisPanelCont::BuildMaterialGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  constexpr int width = 185;
  MaterialGroup = MakeGroup(target, owner, groupColor, 225, 15, width, 90, "Materiał ćwiczeniowy"_cp,
                            MaterialShape, MaterialTitle);
  // The width is multiplied before it is divided: 185 * 4 / 6 gives 123, whereas 4 / 6 on its own
  // would truncate to 0.
  CkZestawy =
      MakeCheckBox(MaterialGroup, owner, groupColor, "CkZestawy", "Zestawy", 18, 30, width * 4 / 6, true);
  CkZestawy->OnClick = [this](TObject* sender) { CkZestawyClick(sender); };
  CBKategoria = MakeComboBox(MaterialGroup, owner, "CBKategoria", Categories(), 0, 35, 52);
  CBKategoria->SetWidth(140);
}

// All six orders of the three cue letters. The index is the item index of CBPodpowiedzKolejnosc,
// and entry 0 also serves CueLetters as the fallback.
const std::vector<CThisPanelCont::CueOrder>& CThisPanelCont::CueOrders() {
  static const std::vector<CueOrder> orders = {
      {"hlf", "głos, litera, mniej"}, {"hfl", "głos, mniej, litera"}, {"lhf", "litera, głos, mniej"},
      {"lfh", "litera, mniej, głos"}, {"fhl", "mniej, głos, litera"}, {"flh", "mniej, litera, głos"},
  };
  return orders;
}

// These have to match the names given in BuildCueGroup, before PrefixNames turns CkPodpowiedzGlos
// into ZirwantelosCkPodpowiedzGlos.
const std::vector<std::string>& CThisPanelCont::CueControlNames() {
  static const std::vector<std::string> names = {"CkPodpowiedzGlos",  "CkPodpowiedzLitera",
                                                 "CkPodpowiedzMniej", "CBPodpowiedzKolejnosc",
                                                 "CBLiczbaSlow",      "CkPodpowiedzDobrze"};
  return names;
}

void CThisPanelCont::BuildCueGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  // The room left free below the basic settings, so that no other control moves.
  constexpr int left = 15;
  constexpr int width = 200;
  const int top = BasicGroup ? BasicGroup->Top() + BasicGroup->Height() + 6 : 198;
  // Leaves 15 pixels below the group but never goes under 60. A target 330 high with top 198 gives
  // 117, so row is 33 and the three rows start at 18, 51 and 84; at the minimum of 60, row is 14.
  const int height = std::max(target->Height() - 15 - top, 60);
  CueGroup = MakeGroup(target, owner, groupColor, left, top, width, height, "Podpowiedzi i trudność"_cp,
                       CueShape, CueTitle);
  CueGroup->SetName("PPodpowiedzi");
  const int row = (height - 18) / 3;
  CkPodpowiedzGlos =
      MakeCheckBox(CueGroup, owner, groupColor, "CkPodpowiedzGlos", "głos"_cp, 8, 18, 58, false);
  CkPodpowiedzLitera =
      MakeCheckBox(CueGroup, owner, groupColor, "CkPodpowiedzLitera", "litera", 68, 18, 62, false);
  CkPodpowiedzMniej =
      MakeCheckBox(CueGroup, owner, groupColor, "CkPodpowiedzMniej", "mniej", 132, 18, 64, false);
  std::vector<std::string> orders;
  for (const CueOrder& order : CueOrders()) orders.push_back(trv::Utf8ToCp1250(order.caption));
  CBPodpowiedzKolejnosc = MakeComboBox(CueGroup, owner, "CBPodpowiedzKolejnosc", orders, 0, 8, 18 + row);
  CBPodpowiedzKolejnosc->SetWidth(width - 16);
  LLiczbaSlow = MakeLabel(CueGroup, owner, "słów"_cp, 8, 18 + 2 * row + 3);
  // Item 2 is "4", which together with the unchecked cue boxes and the checked CkPodpowiedzDobrze
  // equals the defaults of CSettingsLink::CueSettings.
  CBLiczbaSlow = MakeComboBox(CueGroup, owner, "CBLiczbaSlow", {"2", "3", "4"}, 2, 40, 18 + 2 * row);
  CBLiczbaSlow->SetWidth(42);
  CkPodpowiedzDobrze = MakeCheckBox(CueGroup, owner, groupColor, "CkPodpowiedzDobrze", "z podp. dobrze", 90,
                                    18 + 2 * row + 2, 106, true);
  SetHints({CkPodpowiedzGlos, CkPodpowiedzLitera, CkPodpowiedzMniej, CBPodpowiedzKolejnosc},
           "Podpowiedzi, o które pacjent może poprosić (przycisk Podpowiedź albo H):\n"
           "głos - nagranie słowa, litera - kolejna litera słowa w ramce,\n"
           "mniej - jedno złe słowo znika; kolejność, w jakiej przychodzą."_cp);
  SetHints({LLiczbaSlow, CBLiczbaSlow}, "Liczba słów do wyboru w zadaniu."_cp);
  SetHints({CkPodpowiedzDobrze},
           "Dobra odpowiedź po podpowiedzi liczy się jako dobra\n(w wynikach i przy zmianie poziomu)."_cp);
}

// Walks the chosen order and keeps the letters whose cue is on: index 3 ("lfh") with hear and
// letter gives "lh". An index outside the list, such as -1 for no selection, counts as 0, and with
// no cue on the result is empty.
std::string CThisPanelCont::CueLetters(int orderIndex, bool hear, bool letter, bool fewer) {
  const std::vector<CueOrder>& orders = CueOrders();
  const bool known = orderIndex >= 0 && orderIndex < static_cast<int>(orders.size());
  const std::string order = orders[static_cast<std::size_t>(known ? orderIndex : 0)].letters;
  std::string letters;
  for (char c : order) {
    if ((c == 'h' && hear) || (c == 'l' && letter) || (c == 'f' && fewer)) letters += c;
  }
  return letters;
}

void CThisPanelCont::UpdateLevelRange() {
  if (!UDPoziom || !EPoziom) return;
  // Child returns the node itself for a missing index, so a tree with fewer than four children
  // would yield the root's own value here, 0 after Clear.
  const int highest = materialTree.Child(3).m_tValue;
  UDPoziom->SetMax(highest);
  int level = 0;
  // Only a number above the limit is replaced; text that does not parse as a number is left as it
  // stands.
  if (trv::TryStrToInt(EPoziom->Text(), level) && level > highest) EPoziom->SetText(std::to_string(highest));
}

void CThisPanelCont::CkPoziomClick(TObject* sender) { MaterialClick(static_cast<TCheckBox*>(sender)); }

void CThisPanelCont::CkZestawyClick(TObject* sender) { MaterialClick(static_cast<TCheckBox*>(sender)); }

// The clicked box decides and the other takes the opposite state, so unchecking CkPoziom checks
// CkZestawy, disables the level edit and up-down and enables the category list. Nothing happens
// until both boxes exist, which covers a click handled before BuildMaterialGroup has run.
void CThisPanelCont::MaterialClick(TCheckBox* clicked) {
  if (!CkPoziom || !CkZestawy) return;
  if (clicked == CkPoziom) {
    EPoziom->SetEnabled(CkPoziom->Checked());
    UDPoziom->SetEnabled(CkPoziom->Checked());
    CkZestawy->SetChecked(!CkPoziom->Checked());
    CBKategoria->SetEnabled(CkZestawy->Checked());
  } else if (clicked == CkZestawy) {
    CkPoziom->SetChecked(!CkZestawy->Checked());
    EPoziom->SetEnabled(CkPoziom->Checked());
    UDPoziom->SetEnabled(CkPoziom->Checked());
    CBKategoria->SetEnabled(CkZestawy->Checked());
  }
}
