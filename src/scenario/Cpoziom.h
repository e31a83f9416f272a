// CPoziom<T>: one group of the material, a level of difficulty or a thematic set: an ordered list
// of items that the group owns by value.
#pragma once

#include <cassert>
#include <vector>

template <typename T>
class CPoziom {
 public:
  void Clear() { m_vItems.clear(); }
  int Count() const { return static_cast<int>(m_vItems.size()); }
  // Appends a copy of item at the end.
  void AddItem(const T& item) { m_vItems.push_back(item); }
  // The stored item itself, so that changes made through it (a word shuffle) stay in the group.
  // i must lie in 0 to Count() - 1; the reference lives until the group is changed.
  T& Item(int i) {
    assert(i >= 0 && i < Count());
    return m_vItems[static_cast<std::size_t>(i)];
  }
  const T& Item(int i) const {
    assert(i >= 0 && i < Count());
    return m_vItems[static_cast<std::size_t>(i)];
  }

  std::vector<T> m_vItems;
};
