// TStrings: an ordered list of texts (the items of combo boxes and radio groups). OnChange runs
// after every change; the control that holds the list uses it to rebuild itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TStrings {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // The i-th text; empty outside 0..Count()-1.
  std::string Strings(int i) const;
  std::string operator[](int i) const { return Strings(i); }
  int Add(const std::string& s);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  // The first index of s, ignoring letter case (Windows-1250); -1 when absent.
  int IndexOf(const std::string& s) const;
  void Assign(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return items_; }

  std::function<void()> OnChange;

 private:
  void Changed();
  std::vector<std::string> items_;
};
