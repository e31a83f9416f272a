// A text kept in low memory: memory mapped at an address below 4 GiB (2^32), so that its address
// fits the 4-byte text slots of the records the module shares with its host. LowText owns the mapping; Slot()
// is the address of its zero-terminated bytes, or 0 while the text is empty (or when no low memory could be
// had, in which case the text reads as empty and nothing else changes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trv {

class LowText {
 public:
  LowText() = default;
  ~LowText();
  LowText(const LowText&) = delete;
  LowText& operator=(const LowText&) = delete;

  void Assign(std::string_view text);
  void Clear();
  std::uint32_t Slot() const;
  std::string_view View() const;

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;  // bytes mapped
  std::size_t size_ = 0;
};

}  // namespace trv
