// The Qt colour of a layer colour, where the layer paints or sets a widget's palette.
#pragma once

#include <QColor>

#include "ui/Color.h"

namespace trv {

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }

}  // namespace trv
