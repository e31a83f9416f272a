// TPicture: the picture a TImage shows, held as a QImage. Load it from a file (the format by the
// file's contents and extension), from bytes in memory (format "BMP", "JPG", ... or null to
// guess), or hand it a decoded image. A load that fails leaves the picture as it was and returns
// false. OnChange runs after every change.
#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <string>

class TPicture {
 public:
  const QImage& Image() const { return image_; }
  void SetImage(const QImage& image);
  // path in Windows-1250, like every text of the layer.
  bool LoadFromFile(const std::string& path);
  bool LoadFromMemory(const void* data, std::size_t size, const char* format = nullptr);
  void Clear();
  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

  std::function<void()> OnChange;

 private:
  QImage image_;
};
