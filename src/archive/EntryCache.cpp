/*
 * Keeps items in a hash map beside a list of indexes in order of use. Each held item stores its
 * own list position, so a hit moves to the front and a replaced item leaves without a search of
 * the list.
 */
#include "archive/EntryCache.h"

#include <utility>

namespace trv {

std::size_t EntryCache::SizeOf(const Item& item) {
  return static_cast<std::size_t>(item.bitmap.sizeInBytes()) + item.bytes.size();
}

const EntryCache::Item* EntryCache::Find(int index) {
  auto it = items_.find(index);
  if (it == items_.end()) return nullptr;
  uses_.splice(uses_.begin(), uses_, it->second.use);
  return &it->second.item;
}

void EntryCache::Put(int index, Item item) {
  // The old item goes first, even when its replacement then proves too large to keep.
  if (auto it = items_.find(index); it != items_.end()) {
    bytes_ -= it->second.bytes;
    uses_.erase(it->second.use);
    items_.erase(it);
  }
  const std::size_t size = SizeOf(item);
  if (size > budget_) return;
  // size is at most budget_ here, so the subtraction cannot wrap: with a budget of 100 and 30
  // coming in, the rest shrinks to 70.
  ShrinkTo(budget_ - size);
  uses_.push_front(index);
  items_.emplace(index, Held{std::move(item), size, uses_.begin()});
  bytes_ += size;
}

void EntryCache::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  ShrinkTo(bytes);
}

void EntryCache::ShrinkTo(std::size_t bytes) {
  while (bytes_ > bytes && !uses_.empty()) {
    auto it = items_.find(uses_.back());
    bytes_ -= it->second.bytes;
    items_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace trv
