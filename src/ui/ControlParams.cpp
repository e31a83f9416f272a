/*
 * Answers a parameter collector's questions about one control by comparing its class name and, on
 * a match, casting to that class to read the live value. A question that does not fit the
 * control's kind gets a neutral answer: empty text, 0, false or -1.
 */
#include "ui/ControlParams.h"

#include <cstring>

#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/UpDown.h"

namespace trv {

// The exact class name tells the kind; every class of the layer names itself, so a control that
// reports "TEdit" is a TEdit.
namespace {
// The static casts below rely on this exact match; a derived class that reports another name gets
// the neutral answers.
bool Is(const TControl* c, const char* name) { return std::strcmp(c->ClassName(), name) == 0; }
}  // namespace

std::string ControlParamSource::ClassName() const { return control_->ClassName(); }

std::string ControlParamSource::Name() const { return control_->Name(); }

std::string ControlParamSource::EditText() const { return Is(control_, "TEdit") ? control_->Text() : ""; }

int ControlParamSource::UpDownPosition() const {
  return Is(control_, "TUpDown") ? static_cast<TUpDown*>(control_)->Position() : 0;
}

std::string ControlParamSource::ComboText() const {
  return Is(control_, "TComboBox") ? control_->Text() : "";
}

bool ControlParamSource::Checked() const {
  if (Is(control_, "TCheckBox")) return static_cast<TCheckBox*>(control_)->Checked();
  if (Is(control_, "TRadioButton")) return static_cast<TRadioButton*>(control_)->Checked();
  return false;
}

int ControlParamSource::RadioGroupIndex() const {
  return Is(control_, "TRadioGroup") ? static_cast<TRadioGroup*>(control_)->ItemIndex() : -1;
}

// Each child view exists only during its call of visit, so visit must not keep a reference to it.
void ControlParamSource::ForEachChild(const std::function<void(const ParamSource& child)>& visit) const {
  TWinControl* w = control_->AsWinControl();
  if (!w) return;
  for (int i = 0; i < w->ControlCount(); ++i) {
    ControlParamSource child(*w->Controls(i));
    visit(child);
  }
}

}  // namespace trv
