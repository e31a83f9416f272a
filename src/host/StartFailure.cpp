/*
 * Turns a failure kind and a file path into one message: the switch picks a cause and a remedy,
 * and the return joins them under a fixed heading.
 */
#include "host/StartFailure.h"

namespace trv {

std::string StartFailureText(StartFailure failure, const std::string& path) {
  std::string what;
  std::string todo;
  // Each enumerator sets both texts; a new one needs its own case, or the box shows blank
  // paragraphs.
  switch (failure) {
    case StartFailure::kModuleMissing:
      what = "Nie znaleziono modułu ćwiczenia:\n" + path;
      todo = "Zainstaluj program ponownie albo wskaż moduł opcją --module.";
      break;
    case StartFailure::kModuleUnloadable:
      what = "Nie można wczytać modułu ćwiczenia:\n" + path;
      todo = "Plik jest uszkodzony albo zbudowany dla innego systemu; zainstaluj program ponownie.";
      break;
    case StartFailure::kNotAModule:
      what = "Plik nie jest modułem ćwiczenia:\n" + path;
      todo = "Wskaż plik trv_Zirwantelos.so opcją --module.";
      break;
    case StartFailure::kArchiveMissing:
      what = "Nie znaleziono archiwum ćwiczenia:\n" + path;
      todo = "Zainstaluj program ponownie albo wskaż archiwum opcją --archive.";
      break;
    case StartFailure::kArchiveBroken:
      what = "Archiwum ćwiczenia jest uszkodzone albo niepełne:\n" + path;
      todo = "Zastąp je prawidłowym plikiem trv_Zirwantelos.dat.";
      break;
    // Here path is again the module's file, as Host::Prepare passes it, not the archive's.
    case StartFailure::kNoPanel:
      what = "Moduł ćwiczenia nie ma panelu ustawień:\n" + path;
      todo = "Zainstaluj program ponownie.";
      break;
  }
  // Still UTF-8: Host::StartFailed converts it to Windows-1250 for MessageBox.
  return "Nie można rozpocząć ćwiczenia.\n\n" + what + "\n\n" + todo;
}

}  // namespace trv
