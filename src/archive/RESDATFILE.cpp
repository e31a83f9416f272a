#include "archive/RESDATFILE.h"

#include <algorithm>
#include <atomic>
#include <numeric>

#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/Sound.h"

namespace {

// The reader whose soundBuffer the current sound plays from, if any.
std::atomic<const RESDATFILE*> g_soundOwner{nullptr};

}  // namespace

RESDATFILE::RESDATFILE(const std::string& path) : path_(path) {
  file_ = OpenArchiveFile(path_, &fileSize_);
  if (file_ == nullptr) return;
  status = 0;
  ReadIndex();
}

RESDATFILE::~RESDATFILE() {
  const RESDATFILE* self = this;
  if (g_soundOwner.compare_exchange_strong(self, nullptr) && trv::sound::IsPlaying()) trv::sound::Stop();
  if (file_ != nullptr) std::fclose(file_);
}

void RESDATFILE::ReadIndex() {
  RawIndex raw = ReadIndexFrom(file_, fileSize_);
  problems_ = std::move(raw.problems);

  std::vector<FILEENTRY> inFileOrder;
  inFileOrder.reserve(raw.entries.size());
  for (RawIndexEntry& r : raw.entries) {
    FILEENTRY e{trv::Cp1250Lower(r.name), r.size, r.offset, r.type, r.cut};
    if (e.type == 255) e.type = TypeByExtension(e.name);
    inFileOrder.push_back(std::move(e));
  }

  std::vector<int> order(inFileOrder.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return inFileOrder[a].name < inFileOrder[b].name; });

  entries_.clear();
  entries_.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && inFileOrder[order[k]].name == entries_.back().name) {
      problems_.push_back(IndexProblem{IndexFault::kDuplicateName, order[k],
                                       "entry " + std::to_string(order[k]) + " \"" +
                                           trv::Cp1250ToUtf8(inFileOrder[order[k]].name) +
                                           "\" repeats the name of an earlier entry (letter case aside); "
                                           "lookups find the earlier one"});
    }
    entries_.push_back(std::move(inFileOrder[order[k]]));
  }
}

int RESDATFILE::Find(const std::string& name) const {
  const std::string key = trv::Cp1250Lower(name);
  std::size_t lo = 0;
  std::size_t hi = entries_.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (entries_[mid].name >= key)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo < entries_.size() && entries_[lo].name == key) return static_cast<int>(lo);
  return -1;
}

std::size_t RESDATFILE::ReadEntry(int index, std::vector<char>& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    out.clear();
    return 0;
  }
  const FILEENTRY& e = entries_[index];
  return ReadEntryData(file_, fileSize_, e.offset, e.size, out);
}

std::string RESDATFILE::ReadEntry(int index) {
  std::string out;
  if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
    const FILEENTRY& e = entries_[index];
    ReadEntryData(file_, fileSize_, e.offset, e.size, out);
  }
  return out;
}

int RESDATFILE::LoadJpg(int index, QImage& picture, int coverSide) {
  picture = QImage();
  const std::string data = ReadEntry(index);
  picture = trv::DecodeJpeg(data.data(), data.size(), coverSide);
  return 1;
}

bool RESDATFILE::LoadBitmap(int index, QImage& picture) {
  picture = QImage();
  const std::string data = ReadEntry(index);
  QImage decoded;
  if (data.empty() || !decoded.loadFromData(reinterpret_cast<const uchar*>(data.data()),
                                            static_cast<int>(data.size()), "BMP"))
    return false;
  picture = std::move(decoded);
  return true;
}

int RESDATFILE::LoadPicture(const std::string& name, QImage& picture, bool fromFile) {
  if (!fromFile) {
    const int index = Find(name);
    if (index < 0) return -1;
    return LoadBitmap(index, picture) ? 1 : 0;
  }
  picture = QImage();
  std::string data;
  if (!trv::FileExists(name) || !trv::ReadFile(name, data) || data.empty()) return -1;
  const std::uint8_t type = TypeByExtension(name);
  if (type == 2) {
    try {
      picture = trv::DecodeJpeg(data.data(), data.size());
    } catch (const trv::JpegError&) {
      return -1;
    }
    return 1;
  }
  QImage decoded;
  if (!decoded.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()),
                            type == 4 ? "BMP" : nullptr))
    return -1;
  picture = std::move(decoded);
  return 1;
}

int RESDATFILE::PlayEntry(int index, unsigned flags) {
  trv::sound::Stop();
  g_soundOwner.store(nullptr);
  ReadEntry(index, soundBuffer_);
  const int result =
      trv::sound::PlayMemory(soundBuffer_.data(), soundBuffer_.size(), flags | trv::sound::kMemory);
  if (result != 0) g_soundOwner.store(this);
  return result;
}

int RESDATFILE::Play(const std::string& name, unsigned flags, bool fromFile) {
  if (fromFile) {
    trv::sound::Stop();
    g_soundOwner.store(nullptr);
    const int result = trv::sound::PlayFile(name, flags);
    return result != 0 ? result : -1;
  }
  const int index = Find(name);
  if (index < 0) return -1;
  return PlayEntry(index, flags);
}
