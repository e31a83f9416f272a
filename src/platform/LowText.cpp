/*
 * Keeps a text in its own anonymous memory mapping at a low address, so that the pointer fits the
 * 32 bits Slot returns. Assign reuses the mapping while the text and its terminator fit; if a
 * larger one cannot be had, the object is left empty and Slot gives 0.
 */
#include "platform/LowText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace trv {

namespace {

void* MapLow(std::size_t bytes) {
#if defined(__x86_64__) && defined(MAP_32BIT)
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  return p;
#else
  // Without MAP_32BIT ask for a low address and accept only what lies below 4 GiB.
  void* hint = reinterpret_cast<void*>(std::uintptr_t{0x40000000});
  void* p = mmap(hint, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  // The hint is not binding: the kernel may place the mapping elsewhere.
  if (reinterpret_cast<std::uintptr_t>(p) + bytes > 0xFFFFFFFFull) {
    munmap(p, bytes);
    return nullptr;
  }
  return p;
#endif
}

}  // namespace

LowText::~LowText() {
  if (data_) munmap(data_, capacity_);
}

void LowText::Assign(std::string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  if (text.size() + 1 > capacity_) {
    // The block may move here, so a Slot or View taken earlier is no longer valid.
    if (data_) munmap(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, terminator included: with 4096-byte pages, 4095 characters take
    // one page and 4096 take two.
    const std::size_t bytes = (text.size() + 1 + page - 1) / page * page;
    data_ = static_cast<char*>(MapLow(bytes));
    if (!data_) return;
    capacity_ = bytes;
  }
  std::memcpy(data_, text.data(), text.size());
  data_[text.size()] = '\0';
  size_ = text.size();
}

void LowText::Clear() {
  size_ = 0;
  if (data_) data_[0] = '\0';
}

std::uint32_t LowText::Slot() const {
  if (!data_ || size_ == 0) return 0;
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data_));
}

std::string_view LowText::View() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

}  // namespace trv
