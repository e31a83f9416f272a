// EntryCache: what an archive reader has decoded or read of its entries (bitmaps, sounds), kept
// by entry index so that using an entry again reads nothing from the file.
//
// The cache holds at most Budget() bytes (a bitmap counts its decoded pixels, a sound its
// bytes). Adding an item that would pass the budget first drops the items used least recently;
// an item larger than the whole budget is not kept. Items are copied in and handed out by
// pointer, valid until the next Put or SetBudget.
#pragma once

#include <QImage>
#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

namespace trv {

class EntryCache {
 public:
  struct Item {
    QImage bitmap;            // a decoded bitmap, or null
    std::vector<char> bytes;  // an entry's bytes (a sound), or empty
  };

  explicit EntryCache(std::size_t budget) : budget_(budget) {}

  // The item of entry index, made the most recently used; null when it is not held.
  const Item* Find(int index);
  void Put(int index, Item item);
  // Drops items used least recently until what is held fits bytes.
  void SetBudget(std::size_t bytes);
  std::size_t Budget() const { return budget_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return items_.size(); }

 private:
  struct Held {
    Item item;
    std::size_t bytes;
    std::list<int>::iterator use;
  };
  static std::size_t SizeOf(const Item& item);
  void ShrinkTo(std::size_t bytes);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<int> uses_;  // entry indexes, most recently used first
  std::unordered_map<int, Held> items_;
};

}  // namespace trv
