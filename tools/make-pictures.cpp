// make-pictures: draws the sample pictures from the colour emoji font.
//
//   make-pictures LIST DIR
//
// LIST is UTF-8 text, one picture a line: the picture name, a tab, the emoji (one grapheme,
// zero-width joiners and variation selectors included). Blank lines and lines starting with "#"
// are skipped. Each picture becomes DIR/NAME.jpg: 512 x 512 pixels, the emoji centred on a white
// ground, JPEG quality 90, 4:4:4. The same list gives the same bytes on every run.
//
// Exit status: 0 when every picture was written, 1 when a line is malformed, a name repeats, the
// emoji font is missing or a file cannot be written, 2 on bad usage.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Jpeg.h"

namespace {

constexpr int kSide = 512;
constexpr int kEmojiSide = 400;  // the emoji's drawn box, inside the white square
constexpr int kQuality = 90;
const char kFontFamily[] = "Noto Color Emoji";

struct Picture {
  std::string name;
  QString emoji;
  int line;
};

void Message(const std::string& text) { std::fprintf(stderr, "make-pictures: %s\n", text.c_str()); }

bool ReadList(const std::string& path, std::vector<Picture>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Message("cannot read " + path);
    return false;
  }
  std::set<std::string> seen;
  std::string line;
  bool ok = true;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (tab == 0 || tab == std::string::npos || tab + 1 == line.size()) {
      Message(where + "expected a name, a tab and an emoji");
      ok = false;
      continue;
    }
    Picture p{line.substr(0, tab), QString::fromUtf8(line.substr(tab + 1)).trimmed(), number};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, p.emoji);
    int count = 0;
    while (graphemes.toNextBoundary() >= 0) ++count;
    if (count != 1) {
      Message(where + "the emoji must be one character, not " + std::to_string(count));
      ok = false;
    }
    if (p.name.find('/') != std::string::npos || !seen.insert(p.name).second) {
      Message(where + "the name \"" + p.name + "\" holds a slash or repeats");
      ok = false;
    }
    out.push_back(std::move(p));
  }
  return ok;
}

// The emoji drawn at a size that fills kEmojiSide, centred on white.
QImage Draw(const QString& emoji, const QFont& font) {
  QImage glyph(kSide * 2, kSide * 2, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(Qt::transparent);
  {
    QPainter p(&glyph);
    p.setFont(font);
    p.drawText(QRect(0, 0, glyph.width(), glyph.height()), Qt::AlignCenter, emoji);
  }
  // The glyph's own ink box, found by its alpha, is what gets centred and scaled.
  QRect ink;
  for (int y = 0; y < glyph.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
    for (int x = 0; x < glyph.width(); ++x)
      if (qAlpha(row[x]) != 0) ink |= QRect(x, y, 1, 1);
  }
  QImage out(kSide, kSide, QImage::Format_RGB32);
  out.fill(Qt::white);
  if (ink.isEmpty()) return out;
  const double scale = double(kEmojiSide) / std::max(ink.width(), ink.height());
  const QSizeF size(ink.width() * scale, ink.height() * scale);
  const QRectF target(QPointF((kSide - size.width()) / 2, (kSide - size.height()) / 2), size);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, glyph, ink);
  return out;
}

bool WriteJpeg(const QImage& image, const std::filesystem::path& path) {
  std::string jpeg;
  try {
    jpeg = trv::EncodeJpeg(image, kQuality, trv::JpegSubsampling::k444, {.accurateDct = true});
  } catch (const trv::JpegError&) {
    return false;  // the caller says which file could not be written
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make-pictures LIST DIR\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<Picture> pictures;
  if (!ReadList(argv[1], pictures)) return 1;
  if (!QFontDatabase::families().contains(kFontFamily)) {
    Message(std::string("the font \"") + kFontFamily + "\" is not installed (scripts/setup installs it)");
    return 1;
  }
  QFont font(kFontFamily);
  font.setPixelSize(kSide / 2);
  font.setStyleStrategy(QFont::NoFontMerging);
  const std::filesystem::path dir(argv[2]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int result = 0;
  for (const Picture& p : pictures) {
    const QImage image = Draw(p.emoji, font);
    const std::filesystem::path path = dir / std::filesystem::u8path(p.name + ".jpg");
    if (!WriteJpeg(image, path)) {
      Message("cannot write " + path.string());
      result = 1;
    }
  }
  return result;
}
