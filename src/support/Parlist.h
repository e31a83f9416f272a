// Parameter lists: the settings snapshot of a panel as name=value pairs, and its text.
//
// PARAM is one pair (both Windows-1250 texts). LPAR is a list of pairs in insertion order; it
// owns its pairs.
//
// CollectParams walks a container's children through the ParamSource view below (this folder
// knows nothing of the user interface; the control layer provides the view over its controls).
// For each child in the container's child order it tests the exact class name, in the order
// "TEdit", "TUpDown", "TComboBox", "TCheckBox", "TRadioButton", "TRadioGroup", "TGroupBox",
// "TPanel": an edit gives its text, an up-down its position ("%i"), a combo box its text, a check
// box or radio button "1" or "0", a radio group its item index ("%i", -1 for none); a group box
// or a panel adds the pairs of its own children (collected into a list of their own and merged
// in); any other class adds nothing. Hidden controls count like visible ones.
//
// MergeParams moves every pair of b into a, by an ordered merge under (name, value), both
// compared byte by byte as unsigned characters; b ends empty.
//
// ParamsToText sorts the list by name (bytes as unsigned characters, so upper case comes before
// lower case) and returns "name=value; " for every pair in that order: "" for an empty list.
#pragma once

#include <functional>
#include <list>
#include <string>

struct PARAM {
  std::string name;
  std::string value;
};

using LPAR = std::list<PARAM>;

namespace trv {

// What CollectParams needs to know of a control. Only the value of the control's own kind is
// asked for.
class ParamSource {
 public:
  virtual ~ParamSource() = default;
  virtual std::string ClassName() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string EditText() const = 0;
  virtual int UpDownPosition() const = 0;
  virtual std::string ComboText() const = 0;
  virtual bool Checked() const = 0;
  virtual int RadioGroupIndex() const = 0;
  // Calls visit for every child, in the container's child order.
  virtual void ForEachChild(const std::function<void(const ParamSource& child)>& visit) const = 0;
};

}  // namespace trv

void CollectParams(const trv::ParamSource& container, LPAR& list);
void MergeParams(LPAR& a, LPAR& b);
std::string ParamsToText(LPAR& list);
