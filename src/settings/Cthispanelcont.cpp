/*
 * Completes the shared settings form for one exercise, adding a material group in which the level
 * and the sets exclude each other. BuildPanel runs the whole construction, and its order matters
 * because later steps use controls and handlers that earlier ones set up. Afterwards a click on
 * either box goes to MaterialClick, which brings both boxes and their dependent controls into
 * line.
 */
#include "settings/Cthispanelcont.h"

#include "platform/Cp1250.h"
#include "platform/NumberText.h"

namespace {

constexpr TColor kPanelColor{140, 169, 217};

}  // namespace

CThisPanelCont::CThisPanelCont(TComponent* owner) : CBasePanelCont(owner, true, false, true, false) {
  // UpdateLevelRange picks the highest level out of this tree by position, so the order of these
  // values matters.
  materialTree.Clear();
  for (int value : {12, 9, 0, kHighestStartLevel}) materialTree.AddChild(CWezel<int>(value));
}

const std::vector<std::string>& CThisPanelCont::Categories() {
  static const std::vector<std::string> names = {"Ludzie"_cp,  "Owoce i warzywa"_cp, "Jedzenie"_cp,
                                                 "Dom"_cp,     "Klimat"_cp,          "Rośliny i zwierzęta"_cp,
                                                 "Ubrania"_cp, "Transport"_cp,       "Przedmioty różne"_cp};
  return names;
}

CThisPanelCont::~CThisPanelCont() = default;

void CThisPanelCont::BuildPanel(TPanel* target, TComponent* owner, TForm* form, bool keepColour,
                                TColor groupColor) {
  // The panel's colour and fontSize have to be set before the builders run, because groups and
  // combo boxes take them over when they are made.
  if (!keepColour) target->SetColor(kPanelColor);
  target->SetBevelOuter(bvNone);
  target->Font().SetName("Arial");
  fontSize = ChooseFontSize();
  target->Font().SetSize(fontSize);

  BuildBasicGroup(target, owner, groupColor, -1, -1);
  CkPoziom->SetVisible(true);
  CkPoziom->SetChecked(false);
  // Replaces RowCheckClick for this box. Until CkZestawy exists, MaterialClick returns without
  // doing anything.
  CkPoziom->OnClick = [this](TObject* sender) { CkPoziomClick(sender); };
  UDCzasReakcji->SetMax(10);
  UDCzasReakcji->SetPosition(5);

  BuildMaterialGroup(target, owner, groupColor);
  BuildThresholdsGroup(target, owner, groupColor);
  BuildFeedbackGroup(target, owner, groupColor);
  BuildDevicesGroup(target, owner, groupColor);
  PrefixNames(target, "Zirwantelos");
  UpdateLevelRange();
  CkPoziom->SetChecked(true);
  // Called directly, so the starting state does not depend on SetChecked raising a click: level
  // on, sets off, category list disabled.
  MaterialClick(CkPoziom);
  BuildButtons(target, form);
  form->SetBounds(form->Left(), form->Top(), 630, 355);
}

void CThisPanelCont::BuildMaterialGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  constexpr int width = 185;
  MaterialGroup = MakeGroup(target, owner, groupColor, 225, 15, width, 90, "Materiał ćwiczeniowy"_cp,
                            MaterialShape, MaterialTitle);
  CkZestawy =
      MakeCheckBox(MaterialGroup, owner, groupColor, "CkZestawy", "Zestawy", 18, 30, width * 4 / 6, true);
  CkZestawy->OnClick = [this](TObject* sender) { CkZestawyClick(sender); };
  CBKategoria = MakeComboBox(MaterialGroup, owner, "CBKategoria", Categories(), 0, 35, 52);
  CBKategoria->SetWidth(140);
}

void CThisPanelCont::UpdateLevelRange() {
  if (!UDPoziom || !EPoziom) return;
  const int highest = materialTree.Child(3).m_tValue;
  UDPoziom->SetMax(highest);
  // Only a number above the limit is replaced: with a limit of 20, "35" would become "20", while
  // "abc" stays for the check on leaving the edit.
  int level = 0;
  if (trv::TryStrToInt(EPoziom->Text(), level) && level > highest) EPoziom->SetText(std::to_string(highest));
}

void CThisPanelCont::CkPoziomClick(TObject* sender) { MaterialClick(static_cast<TCheckBox*>(sender)); }

void CThisPanelCont::CkZestawyClick(TObject* sender) { MaterialClick(static_cast<TCheckBox*>(sender)); }

// Leaves exactly one of the two boxes checked. If SetChecked raises the other box's click, that
// call gives the first box the value it already has, so the exchange ends there.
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
