// The Qt pointer shape that shows a layer cursor (crDefault and unknown values: the arrow).
#pragma once

#include <Qt>

#include "ui/Cursor.h"

namespace trv {

Qt::CursorShape QtCursorShape(TCursor cursor);

}  // namespace trv
