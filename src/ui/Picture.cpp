#include "ui/Picture.h"

#include "ui/QtText.h"

void TPicture::SetImage(const QImage& image) {
  image_ = image;
  if (OnChange) OnChange();
}

bool TPicture::LoadFromFile(const std::string& path) {
  QImage loaded;
  if (!loaded.load(trv::ToQString(path))) return false;
  SetImage(loaded);
  return true;
}

bool TPicture::LoadFromMemory(const void* data, std::size_t size, const char* format) {
  if (!data || size == 0) return false;
  QImage loaded;
  if (!loaded.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size), format)) return false;
  SetImage(loaded);
  return true;
}

void TPicture::Clear() {
  if (image_.isNull()) return;
  image_ = QImage();
  if (OnChange) OnChange();
}
