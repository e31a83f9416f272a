#include "settings/Panelcont.h"

#include "platform/Cp1250.h"
#include "ui/Color.h"

TZirwantelosPanelForm::TZirwantelosPanelForm(TComponent* owner) : TForm(nullptr), controlsOwner_(owner) {
  SetCaption("Ombrelina - czytanie: Ustawienia"_cp);
  SetBounds(369, 303, Width(), Height());
  SetClientWidth(608);
  SetClientHeight(309);
  SetColor(clBtnFace);
  Font().SetName("Arial");
  Font().SetHeight(13);

  Panel_Zirwantelos = new TPanel(this);
  Panel_Zirwantelos->SetName("Panel_Zirwantelos");
  Panel_Zirwantelos->SetParent(this);
  Panel_Zirwantelos->SetBounds(0, 0, 608, 309);
  Panel_Zirwantelos->SetBevelInner(bvLowered);
  Panel_Zirwantelos->SetBevelOuter(bvLowered);
  Panel_Zirwantelos->SetTabOrder(0);
  link_ = std::make_unique<trv::PanelSettingsLink>(Panel_Zirwantelos);
}

TZirwantelosPanelForm::~TZirwantelosPanelForm() = default;
