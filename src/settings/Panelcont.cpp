/*
 * Sets the form's own look, creates the panel and its link, and only then has BuildPanel fill the
 * panel. The free notification joins the two lifetimes, so neither form nor panel keeps a pointer
 * to the other once that one is gone.
 */
#include "settings/Panelcont.h"

#include "platform/Cp1250.h"
#include "ui/Color.h"

TZirwantelosPanelForm::TZirwantelosPanelForm(TComponent* owner) : CThisPanelCont(owner) {
  SetCaption("Ombrelina - czytanie: Ustawienia"_cp);
  SetBorderStyle(bsNone);
  SetBounds(369, 303, Width(), Height());
  SetClientWidth(608);
  SetClientHeight(309);
  SetColor(clBtnFace);
  Font().SetName("Arial");
  Font().SetHeight(-13);
  Font().SetColor(clWindowText);
  Font().SetStyle(TFontStyles());
  SetAutoSize(true);

  Panel_Zirwantelos = new TPanel(this);
  Panel_Zirwantelos->SetName("Panel_Zirwantelos");
  Panel_Zirwantelos->SetParent(this);
  Panel_Zirwantelos->SetBounds(0, 0, 608, 309);
  Panel_Zirwantelos->SetBevelInner(bvLowered);
  Panel_Zirwantelos->SetBevelOuter(bvLowered);
  Panel_Zirwantelos->SetTabOrder(0);
  Panel_Zirwantelos->FreeNotification(this);
  link_ = std::make_unique<trv::PanelSettingsLink>(Panel_Zirwantelos);

  BuildPanel(Panel_Zirwantelos, owner, this, false, clSkyBlue);
}

TZirwantelosPanelForm::~TZirwantelosPanelForm() {
  // The pointer is already null if the panel went first; otherwise the form withdraws, so the
  // panel's later destruction cannot call into it.
  if (Panel_Zirwantelos) Panel_Zirwantelos->RemoveFreeNotification(this);
}

void TZirwantelosPanelForm::Notification(TComponent* destroyed) {
  if (destroyed != Panel_Zirwantelos) return;
  Panel_Zirwantelos = nullptr;
  link_->SetPanel(nullptr);
}
