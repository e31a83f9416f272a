// SystemError: the reason for a failed system call, as the programs tell it to a person, in
// Polish (the C library's own texts are English in the usual locale).
#pragma once

#include <string>

namespace trv {

// The reason of errno value error, in lower case ("brak miejsca na dysku"); an uncommon one is
// "błąd systemu nr N".
std::string SystemErrorText(int error);
// The same for a failure of OpenRegularFile or ReadFile (Files.h), where EINVAL means that the
// path is not a regular file ("to nie jest zwykły plik") and ELOOP, with O_NOFOLLOW, that it is a
// symbolic link.
std::string FileErrorText(int error);

}  // namespace trv
