// Conversion between the layer's Windows-1250 strings and Qt's QString, used only where text
// meets Qt (captions, drawing, measuring, message boxes).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace trv {

QString ToQString(std::string_view cp1250);
// A character that Windows-1250 cannot hold becomes '?'.
std::string FromQString(const QString& text);

}  // namespace trv
