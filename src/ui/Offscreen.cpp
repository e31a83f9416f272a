/*
 * Counts Qt's "minimal" platform as offscreen too, going by the platform name.
 */
#include "ui/Offscreen.h"

#include <QGuiApplication>

namespace trv {

bool OffscreenPlatform() {
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

}  // namespace trv
