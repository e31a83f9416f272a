// CWezel<T>: a node of a small tree of values, held by value. A node owns copies of its children,
// so copying a node copies its whole subtree. The settings panel keeps one CWezel<int> as a small
// table of per-mode limits.
#pragma once

#include <vector>

template <typename T>
class CWezel {
 public:
  CWezel() = default;
  explicit CWezel(const T& value) : m_tValue(value) {}

  // Removes all children and sets the value to T() (0 for int).
  void Clear() {
    m_vChildren.clear();
    m_tValue = T();
  }
  // Appends a copy of child (with its subtree).
  void AddChild(const CWezel& child) { m_vChildren.push_back(child); }
  int Count() const { return static_cast<int>(m_vChildren.size()); }
  // The i-th child; the node itself when it has no children or i is outside 0 to Count() - 1.
  // The reference lives as long as the tree is not changed.
  const CWezel& Child(int i) const {
    if (i < 0 || i >= Count()) return *this;
    return m_vChildren[static_cast<std::size_t>(i)];
  }

  std::vector<CWezel> m_vChildren;
  T m_tValue = T();
};
