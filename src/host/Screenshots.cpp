/*
 * Grabs a control's pixels and saves them as numbered files. Take and Always share last_ through
 * Write, so Take also skips a picture that Always has just saved.
 */
#include "host/Screenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ui/Control.h"
#include "ui/Simulate.h"

namespace trv {

Screenshots::Screenshots(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  // Asks for the folder itself, because create_directories also returns false when it already
  // exists.
  ok_ = std::filesystem::is_directory(dir_, ec);
}

void Screenshots::Take(TControl* control, const std::string& what) {
  if (!control || !ok_) return;
  QImage image = Grab(control);
  if (image == last_) return;
  Write(image, what);
}

void Screenshots::Always(TControl* control, const std::string& what) {
  if (!control || !ok_) return;
  Write(Grab(control), what);
}

void Screenshots::Write(const QImage& image, const std::string& what) {
  // Kept before saving, so Take does not retry a picture whose write failed.
  last_ = image;
  char number[16];
  std::snprintf(number, sizeof number, "%04d", ++count_);
  const std::string path = dir_ + "/" + number + "-" + what + ".png";
  if (!image.save(QString::fromStdString(path), "PNG") && !reported_) {
    reported_ = true;
    std::fprintf(stderr, "trv-host: nie można zapisać zrzutu ekranu %s\n", path.c_str());
  }
}

}  // namespace trv
