// The yardstick of start-up time and memory: the least a Qt program that shows a picture can do.
// It opens one window of the size given (default 1024 x 768), with a label and the first picture
// of the archive
// given, decoded as the module decodes it into a square of a third of the width, paints it once
// and ends.
//   bench_minimal_qt ARCHIVE [WIDTH HEIGHT]
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "archive/RESDATFILE.h"

namespace {

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QApplication* app) : app_(app) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, app_, &QApplication::quit);
    return false;
  }

 private:
  QApplication* app_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int width = argc >= 4 ? std::atoi(argv[2]) : 1024;
  const int height = argc >= 4 ? std::atoi(argv[3]) : 768;
  QApplication app(argc, argv);
  RESDATFILE archive(argv[1]);
  QImage picture;
  for (std::size_t i = 0; i < archive.Entries().size() && picture.isNull(); ++i)
    if (archive.Entries()[i].type == 2) archive.LoadJpg(static_cast<int>(i), picture, width / 3);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel("Co to jest?"));
  auto* shown = new QLabel;
  shown->setPixmap(QPixmap::fromImage(picture));
  layout->addWidget(shown);
  // The offscreen platform's own screen is 800 x 600: a window of the screen's size stands in for a
  // maximized one, as trv-host's window does.
  window.setGeometry(0, 0, width, height);
  window.show();
  // Ends once the window has been painted into its backing store.
  PaintWatch watch(&app);
  window.installEventFilter(&watch);
  return app.exec();
}
