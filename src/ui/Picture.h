// TPicture: the picture a TImage shows, held as a QImage. Load it from a file (the format by the
// file's contents and extension), from bytes in memory (format "BMP", "JPG", ... or null to
// guess), or hand it a decoded image. A load that fails leaves the picture as it was and returns
// false. OnChange runs after every change.
//
// It may also be a picture still being made on the worker thread (a PictureJob): its size counts
// at once, its pixels when they are first asked for (Image() then waits for them). A pending
// picture is opaque. When the job turns out to have failed, its stand-in is the picture and
// OnFailed runs with the reason, on the thread that asked (unless someone else took the job's
// failure first).
#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace trv {
class PictureJob;
}

class TPicture {
 public:
  const QImage& Image() const;
  void SetImage(const QImage& image);
  void SetPending(std::shared_ptr<trv::PictureJob> job);
  // The job of a picture not asked for yet; null otherwise.
  const std::shared_ptr<trv::PictureJob>& Pending() const { return pending_; }
  bool HasAlpha() const { return !pending_ && image_.hasAlphaChannel(); }
  // path in Windows-1250, like every text of the layer.
  bool LoadFromFile(const std::string& path);
  bool LoadFromMemory(const void* data, std::size_t size, const char* format = nullptr);
  void Clear();
  bool Empty() const { return !pending_ && image_.isNull(); }
  int Width() const;
  int Height() const;

  std::function<void()> OnChange;
  std::function<void(const std::string& why)> OnFailed;

 private:
  mutable QImage image_;
  mutable std::shared_ptr<trv::PictureJob> pending_;
};
