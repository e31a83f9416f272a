// Numbers read from text: what the settings' edits and the material files hold.
#pragma once

#include <string_view>

namespace trv {

// The standard integer conversion: an optional sign followed by decimal digits, nothing else (no
// blanks, no hexadecimal), within the signed 32-bit range. On success sets out and gives true; on
// failure leaves out untouched and gives false.
bool TryStrToInt(std::string_view text, int& out);

}  // namespace trv
