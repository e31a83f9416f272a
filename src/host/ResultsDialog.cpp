/*
 * Builds the ordinary message box for a request and then enlarges its font by a factor taken from
 * the screen size.
 */
#include "host/ResultsDialog.h"

#include <QFont>
#include <QMessageBox>
#include <algorithm>

#include "ui/QtMessageBox.h"

namespace trv {

double ResultsBoxScale(int screenWidth, int screenHeight) {
  // The smaller ratio wins, so 2048 x 1152 gives min(2.0, 1.5) = 1.5, while 1366 x 768 stays at 1.
  return std::max(1.0, std::min(screenWidth / 1024.0, screenHeight / 768.0));
}

std::unique_ptr<QMessageBox> MakeResultsDialog(const TMessageRequest& request, int screenWidth,
                                               int screenHeight) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
  const double scale = ResultsBoxScale(screenWidth, screenHeight);
  if (scale > 1.0) {
    QFont font = box->font();
    // Qt reports a point size of -1 for a font set in pixels; then the pixel size is scaled, cut
    // to a whole number.
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * scale);
    else
      font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
    box->setFont(font);
  }
  return box;
}

}  // namespace trv
