/*
 * Maps errno values to fixed Polish phrases, with FileErrorText catching the two codes that mean
 * something narrower for files and leaving the rest to SystemErrorText.
 */
#include "platform/SystemError.h"

#include <cerrno>

namespace trv {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM:
      return "brak uprawnień";
    case ENOSPC:
      return "brak miejsca na dysku";
    case EDQUOT:
      return "przekroczony przydział miejsca na dysku";
    case EFBIG:
      return "plik jest za duży";
    case EISDIR:
      return "to jest folder";
    case ENOTDIR:
      return "część ścieżki nie jest folderem";
    case ELOOP:
      return "za dużo dowiązań symbolicznych po drodze";
    case EROFS:
      return "dysk jest tylko do odczytu";
    case EEXIST:
      return "plik już istnieje";
    case EINVAL:
      return "nieprawidłowy argument";
    case EIO:
      return "błąd odczytu lub zapisu na dysku";
    case ENAMETOOLONG:
      return "za długa nazwa pliku";
    case EMFILE:
    case ENFILE:
      return "za dużo otwartych plików";
    case ENOMEM:
      return "brak pamięci";
    case EBUSY:
    case ETXTBSY:
      return "plik jest w użyciu";
    case EXDEV:
      return "pliki leżą na różnych dyskach";
    case ENXIO:
    case ENODEV:
      return "nie ma takiego urządzenia";
    case EPIPE:
      return "odbiorca zamknął potok";
    // EWOULDBLOCK equals EAGAIN on Linux, so a case of its own would be a duplicate label there
    // and would not compile.
    case EAGAIN:
      return "zasób chwilowo niedostępny";
    case EINTR:
      return "przerwane sygnałem";
    case EBADF:
      return "plik nie jest otwarty";
    case ENOTEMPTY:
      return "folder nie jest pusty";
    // The number keeps an unlisted code traceable: 9999 gives "błąd systemu nr 9999".
    default:
      return "błąd systemu nr " + std::to_string(error);
  }
}

std::string FileErrorText(int error) {
  // Both tests must come before the general call, which would answer "nieprawidłowy argument" and
  // "za dużo dowiązań symbolicznych po drodze" for these codes.
  if (error == EINVAL) return "to nie jest zwykły plik";
  if (error == ELOOP) return "to jest dowiązanie symboliczne";
  return SystemErrorText(error);
}

}  // namespace trv
