/*
 * Both directions go through UTF-16, QString's own encoding, with explicit lengths; QString copies
 * the characters, so the local buffer may go on return.
 */
#include "ui/QtText.h"

#include "platform/Cp1250.h"

namespace trv {

QString ToQString(std::string_view cp1250) {
  std::u16string u = Cp1250ToUtf16(cp1250);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string FromQString(const QString& text) {
  return Utf16ToCp1250(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

}  // namespace trv
