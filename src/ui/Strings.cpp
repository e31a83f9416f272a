/*
 * Holds the texts and reports each edit through OnChange, after the list has been altered. An
 * index out of range leaves the list alone and reports nothing.
 */
#include "ui/Strings.h"

#include "platform/Cp1250.h"

std::string TStrings::Strings(int i) const {
  if (i < 0 || i >= Count()) return {};
  return items_[i];
}

int TStrings::Add(const std::string& s) {
  items_.push_back(s);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int i, const std::string& s) {
  // Count() itself is allowed and appends.
  if (i < 0 || i > Count()) return;
  items_.insert(items_.begin() + i, s);
  Changed();
}

void TStrings::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  items_.erase(items_.begin() + i);
  Changed();
}

void TStrings::Clear() {
  // Clearing an empty list is no change, so OnChange does not run.
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStrings::IndexOf(const std::string& s) const {
  std::string wanted = trv::Cp1250Lower(s);
  for (int i = 0; i < Count(); ++i)
    if (trv::Cp1250Lower(items_[i]) == wanted) return i;
  return -1;
}

void TStrings::Assign(const std::vector<std::string>& items) {
  items_ = items;
  Changed();
}

void TStrings::Changed() {
  if (OnChange) OnChange();
}
