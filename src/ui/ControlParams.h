// ControlParamSource: the parameter lists' view (support/Parlist.h) of a control of this layer,
// so that CollectParams can take the snapshot of a settings panel:
//
//   LPAR list;
//   CollectParams(ControlParamSource(*panel), list);
//   std::string text = ParamsToText(list);
//
// The view refers to the control, which must outlive it; it reads the values at the moment they
// are asked for (an up-down's position through its edit's text).
#pragma once

#include "support/Parlist.h"

class TControl;

namespace trv {

class ControlParamSource : public ParamSource {
 public:
  explicit ControlParamSource(TControl& control) : control_(&control) {}

  std::string ClassName() const override;
  std::string Name() const override;
  std::string EditText() const override;
  int UpDownPosition() const override;
  std::string ComboText() const override;
  bool Checked() const override;
  int RadioGroupIndex() const override;
  void ForEachChild(const std::function<void(const ParamSource& child)>& visit) const override;

 private:
  TControl* control_;
};

}  // namespace trv
