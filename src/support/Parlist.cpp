/*
 * Turns a container's controls into one text: CollectParams gathers pairs recursively, MergeParams
 * joins each nested list to its parent's, and ParamsToText sorts and prints the result.
 */
#include "support/Parlist.h"

#include <algorithm>
#include <vector>

namespace {

// std::string compares its bytes as unsigned characters, the shorter text first on a prefix.
bool Less(const PARAM& a, const PARAM& b) {
  if (a.name != b.name) return a.name < b.name;
  return a.value < b.value;
}

}  // namespace

void CollectParams(const trv::ParamSource& container, LPAR& list) {
  list.clear();
  container.ForEachChild([&list](const trv::ParamSource& child) {
    std::string kind = child.ClassName();
    if (kind == "TEdit") {
      list.push_back({child.Name(), child.EditText()});
    } else if (kind == "TUpDown") {
      list.push_back({child.Name(), std::to_string(child.UpDownPosition())});
    } else if (kind == "TComboBox") {
      list.push_back({child.Name(), child.ComboText()});
    } else if (kind == "TCheckBox" || kind == "TRadioButton") {
      list.push_back({child.Name(), child.Checked() ? "1" : "0"});
    } else if (kind == "TRadioGroup") {
      list.push_back({child.Name(), std::to_string(child.RadioGroupIndex())});
    } else if (kind == "TGroupBox" || kind == "TPanel") {
      // CollectParams clears the list it is given, so a nested container needs its own; passing
      // list would lose the pairs gathered so far.
      LPAR inner;
      CollectParams(child, inner);
      MergeParams(list, inner);
    }
  });
}

void MergeParams(LPAR& a, LPAR& b) {
  auto ia = a.begin();
  while (ia != a.end() && !b.empty()) {
    // Only a strictly smaller pair of b goes in front, so equal ones land after a's. Neither list
    // is sorted beforehand: merging (b) into (c, a) gives b, c, a.
    if (Less(b.front(), *ia))
      a.splice(ia, b, b.begin());
    else
      ++ia;
  }
  a.splice(a.end(), b);
}

std::string ParamsToText(LPAR& list) {
  std::vector<PARAM> sorted(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  // Pairs with the same name keep their merged order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PARAM& x, const PARAM& y) { return x.name < y.name; });
  // The caller's list is left sorted too.
  list.assign(std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()));
  std::string text;
  for (const PARAM& p : list) text += p.name + "=" + p.value + "; ";
  return text;
}
