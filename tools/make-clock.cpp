// make-clock: draws the bitmaps of the control bar's clock.
//
//   make-clock DIR
//
// The clock face is cut into 8 tiles, and each tile shows one of its frames: frame f of tile t
// is DIR/clock_t_FF.bmp (FF the frame in two upper-case hexadecimal digits). A frame is the tile's
// part of the whole face drawn at step f of 60: a red sector for the time left, running
// anticlockwise from twelve o'clock over f sixtieths of the circle, so that it shrinks clockwise
// as f falls; step 0 is an empty face. Only the 80 tile frames that the clock ever asks for are
// written (ClockFrames). The face is 192 x 192 pixels with its centre on the corner shared by the
// four inner tiles, so a tile's picture depends on its own quarter only. 24-bit BMP, the same
// bytes on every run.
//
// Exit status: 0 when all were written, 1 when one cannot be written, 2 on bad usage.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/ClockFrames.h"

namespace {

constexpr int kSide = 192;
constexpr QPointF kCentre(96, 96);
constexpr double kSectorRadius = 62;
constexpr double kRimRadius = 74;
const QColor kBackground(133, 170, 211);  // the control bar's colour
const QColor kFace(255, 255, 255);
const QColor kSector(222, 45, 38);
const QColor kRim(38, 50, 72);

QImage DrawFace(int step) {
  QImage face(kSide, kSide, QImage::Format_RGB32);
  face.fill(kBackground);
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kRim);
  p.drawEllipse(kCentre, kRimRadius + 8, kRimRadius + 8);
  p.setBrush(kFace);
  p.drawEllipse(kCentre, kRimRadius, kRimRadius);
  // Hour marks between the sector and the rim.
  p.setPen(QPen(kRim, 4, Qt::SolidLine, Qt::FlatCap));
  for (int h = 0; h < 12; ++h) {
    const double a = qDegreesToRadians(h * 30.0);
    const QPointF dir(std::sin(a), -std::cos(a));
    const double inner = h % 3 == 0 ? kSectorRadius + 2 : kSectorRadius + 5;
    p.drawLine(kCentre + dir * inner, kCentre + dir * (kRimRadius - 1));
  }
  p.setPen(Qt::NoPen);
  if (step > 0) {
    p.setBrush(kSector);
    const QRectF box(kCentre.x() - kSectorRadius, kCentre.y() - kSectorRadius, 2 * kSectorRadius,
                     2 * kSectorRadius);
    if (step >= 60)
      p.drawEllipse(box);
    else
      p.drawPie(box, 90 * 16, step * 6 * 16);  // from twelve o'clock, anticlockwise
  }
  return face;
}

QRect TileRect(int tile) {
  const trv::ClockTile& r = trv::kClockTiles[tile];
  const int left = static_cast<int>(kSide * r.x0), top = static_cast<int>(kSide * r.y0);
  return QRect(left, top, static_cast<int>(kSide * r.x1) - left, static_cast<int>(kSide * r.y1) - top);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-clock DIR\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::set<int> frames[8];
  for (int step = 0; step <= 60; ++step)
    for (int tile = 0; tile < 8; ++tile) frames[tile].insert(trv::ClockFrame(step, tile));
  int result = 0;
  for (int tile = 0; tile < 8; ++tile) {
    for (int frame : frames[tile]) {
      const QImage part = DrawFace(frame).copy(TileRect(tile)).convertToFormat(QImage::Format_RGB888);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      const std::filesystem::path path = dir / trv::ClockFileName(tile, frame);
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (!part.save(&buffer, "BMP") || !out.write(bytes.constData(), bytes.size())) {
        std::fprintf(stderr, "make-clock: cannot write %s\n", path.c_str());
        result = 1;
      }
    }
  }
  return result;
}
