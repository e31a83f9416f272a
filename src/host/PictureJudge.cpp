#include "host/PictureJudge.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "archive/PictureNames.h"
#include "archive/RESDATFILE.h"
#include "platform/Jpeg.h"
#include "support/Text.h"

namespace trv {

namespace {

constexpr int kSide = 24;
// Candidates are decoded at the smallest scale whose longer side reaches this: enough for a
// kSide square, and a fraction of the work of the shown size.
constexpr int kDecodeSide = 2 * kSide;
// Below this mean difference per colour channel two thumbnails show the same picture: the shown
// one and its own small decode differ by about 1, two different photographs by 20 and more.
constexpr double kSamePicture = 6;

QImage Thumbnail(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32)
      .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double Difference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < kSide; ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < kSide; ++x) {
      sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
             std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
  }
  return sum;
}

// The slot's text before its gap of dots, trimmed: the before-text of a name.
std::string TextBeforeGap(const std::string& slot) {
  const std::size_t gap = slot.find("  ");
  return gap == std::string::npos ? "" : TrimSpaces(slot.substr(0, gap));
}

}  // namespace

PictureJudge::PictureJudge(const std::string& archivePath)
    : archive_(std::make_unique<RESDATFILE>(archivePath)) {}

PictureJudge::~PictureJudge() = default;

std::vector<std::pair<std::string, int>> PictureJudge::EntriesOf(const std::string& word,
                                                                 const std::string& before) const {
  std::vector<std::string> names;
  if (!before.empty()) names.push_back(before + " " + word);
  names.push_back(word);
  std::vector<std::pair<std::string, int>> found;
  for (const std::string& name : names)
    for (const std::string& entry : {PictureEntry(name), UnderscoredEntry(PictureEntry(name))})
      if (const int index = archive_->Find(entry); index >= 0) found.emplace_back(entry, index);
  return found;
}

QImage PictureJudge::ThumbnailOf(const std::string& word, const std::string& before) {
  for (const auto& [entry, index] : EntriesOf(word, before)) {
    auto kept = thumbnails_.find(entry);
    if (kept == thumbnails_.end()) {
      QImage picture;
      ++decodes_;
      try {
        archive_->LoadJpg(index, picture, kDecodeSide);
      } catch (const JpegError&) {
        picture = QImage();
      }
      kept = thumbnails_.emplace(entry, picture.isNull() ? QImage() : Thumbnail(picture)).first;
    }
    if (!kept->second.isNull()) return kept->second;
  }
  return {};
}

int PictureJudge::Pick(const QImage& shown, const std::vector<std::string>& words, const std::string& slot) {
  if (shown.isNull() || archive_->status != 0) return -1;
  const QImage seen = Thumbnail(shown);
  const std::string before = TextBeforeGap(slot);
  // The words whose pictures it has seen before come first: they cost no decode, and the first
  // picture that is plainly the shown one ends the looking.
  std::vector<std::size_t> order(words.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
    const auto entries = EntriesOf(words[i], before);
    return !entries.empty() && thumbnails_.count(entries.front().first) > 0;
  });
  int best = -1;
  double bestDifference = std::numeric_limits<double>::max();
  for (std::size_t i : order) {
    const QImage candidate = ThumbnailOf(words[i], before);
    if (candidate.isNull()) continue;
    const double d = Difference(seen, candidate);
    if (d < bestDifference) {
      bestDifference = d;
      best = static_cast<int>(i);
    }
    if (d <= kSamePicture * kSide * kSide * 3) break;
  }
  return best;
}

}  // namespace trv
