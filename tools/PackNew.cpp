/*
 * Builds a starter folder on disk out of an existing archive and the texts held here. NewFolder
 * refuses a target that is already in use and opens the source archive before it creates anything.
 * It then copies a list of named entries, with PathOf giving the place and WriteText writing the
 * bytes, and writes the example texts last. An entry the archive lacks is reported and counted
 * while the work goes on, whereas a write seen to fail ends the run at once. In both cases the
 * exit status is 1 and what was already written stays in the folder.
 */
#include "tools/PackNew.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/InstallPaths.h"
#include "tools/PackCheck.h"

namespace fs = std::filesystem;

namespace trv::pack {

namespace {

// An item's first word is also its picture's name, so kot, dom and ser here, and niemowlę, dziadek
// and babcia in kSets, must stand in kExamplePictures too; otherwise the new folder has an item
// without its picture.
const char kLevels[] =
    "POZIOM 1: przykładowy poziom - zastąp go własnym\n"
    "1 # kot koc pies kos\n"
    "2 # dom dym dąb blok\n"
    "3 # ser sok sos chleb\n";

const char kSets[] =
    "ZESTAWY 1: Ludzie - przykładowa kategoria\n"
    "1 # niemowlę lalka dziadek chłopiec\n"
    "2 # dziadek babcia ojciec chłopiec\n"
    "3 # babcia mama dziadek siostra\n";

// The pictures of the example's items.
const char* const kExamplePictures[] = {"kot", "dom", "ser", "niemowlę", "dziadek", "babcia"};

// The material file names and the order of the categories are spelled out in this text, while the
// code takes them from MaterialFileName and CThisPanelCont::Categories, so a change there has to
// be made here by hand as well.
const char kReadme[] =
    "Własny materiał do ćwiczenia „Co to jest?”\n"
    "==========================================\n"
    "\n"
    "Ten folder zawiera wszystko, czego moduł potrzebuje oprócz Twoich słów i obrazków.\n"
    "\n"
    "Co gdzie leży:\n"
    "  trv_ZirwantelosPoziomy.txt  poziomy trudności (trening od poziomu 1 w górę)\n"
    "  trv_ZirwantelosZestawy.txt  zestawy tematyczne, w kolejności kategorii z ustawień:\n"
    "                              Ludzie, Owoce i warzywa, Jedzenie, Dom, Klimat,\n"
    "                              Rośliny i zwierzęta, Ubrania, Transport, Przedmioty różne\n"
    "  fot/                        obrazki: JPEG, PNG lub BMP; nazwa = pierwsze słowo pozycji\n"
    "                              (fot/kot.jpg do pozycji „1 # kot koc pies kos”)\n"
    "  std/                        obrazki zegara (nie zmieniaj)\n"
    "  *.wav                       polecenia głosowe i dźwięki odpowiedzi (nie zmieniaj)\n"
    "\n"
    "Jak pisać materiał (pliki można zapisać w UTF-8, jak robi każdy edytor):\n"
    "  - Wiersz „POZIOM 1” (w pliku poziomów) albo „ZESTAWY 1” (w pliku zestawów) zaczyna nową\n"
    "    grupę; słowo kluczowe piszemy wielkimi literami, po nim może stać dowolny opis.\n"
    "  - Pozycja to jeden wiersz: numer, znak #, i cztery słowa oddzielone spacjami.\n"
    "    Pierwsze słowo jest prawidłową nazwą obrazka, trzy pozostałe to podpowiedzi\n"
    "    (moduł sam miesza ich kolejność). Przykład:  1 # kot koc pies kos\n"
    "  - Nazwa z kilku słów: podkreślnik zamiast spacji, np. pani_domu (pacjent zobaczy\n"
    "    „pani domu”, obrazek to fot/pani domu.jpg).\n"
    "  - Obrazek o innej nazwie niż pierwsze słowo: na końcu wiersza „/ nazwa”, np.\n"
    "    1 # kot koc pies kos / kotek\n"
    "  - Wiersz, który ma najwyżej cztery słowa i nie ma znaku #, moduł pomija: może służyć\n"
    "    za notatkę.\n"
    "\n"
    "Jak zrobić archiwum:\n"
    "  1. trv-pack new MOJ_FOLDER        (to już zrobione: ten folder)\n"
    "  2. popraw pliki materiału i dodaj obrazki do fot/\n"
    "  3. trv-pack check MOJ_FOLDER      pokazuje każdy błąd: plik:wiersz: co jest źle: co zrobić\n"
    "  4. trv-pack create trv_Zirwantelos.dat MOJ_FOLDER\n"
    "                                    zamienia tekst na Windows-1250, obrazki na JPEG,\n"
    "                                    sprawdza wynik i nie zapisze archiwum z błędami\n"
    "  5. trv-pack sheet trv_Zirwantelos.dat --out arkusz.html\n"
    "                                    strona do przejrzenia lub wydruku: każda pozycja tak,\n"
    "                                    jak zobaczy ją pacjent\n"
    "  6. trv-host --archive trv_Zirwantelos.dat\n"
    "                                    ćwiczenie na tym archiwum (w folderze budowania\n"
    "                                    można też skopiować je obok programu trv-host)\n"
    "\n"
    "Uwagi (np. za mało poziomów lub kategorii, za długie słowo) nie blokują archiwum;\n"
    "błędy (brak obrazka, pusty kafelek, zgubiona pozycja) tak.\n";

bool WriteText(const fs::path& path, const std::string& bytes) {
  // Binary mode because pictures and sounds pass through here too: a text mode that turns LF into
  // CR LF would spoil them.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The path under folder of an entry name (backslashes become folders).
fs::path PathOf(const fs::path& folder, const std::string& name) {
  std::string utf8 = Cp1250ToUtf8(name);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return folder / utf8;
}

}  // namespace

int NewFolder(const std::string& folder, const std::string& from) {
  // Returns the exit status, so that a failing step can report and leave in one statement.
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "trv-pack: new: %s\n", text.c_str());
    return 1;
  };
  std::error_code ec;
  // symlink_status does not follow links, so a link counts as existing even when its target is
  // gone, and a link to an empty folder is refused as well. If is_empty itself fails it gives
  // false, which also refuses the folder.
  if (fs::exists(fs::symlink_status(folder, ec)) &&
      !(fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec)))
    return fail(folder + " już istnieje i nie jest pustym folderem: podaj nową nazwę");
  const std::string source = from.empty() ? InstalledDataPath("trv_Zirwantelos.dat") : from;
  RESDATFILE archive(source);
  // Checked before the folders are made, so that a wrong archive path leaves nothing behind.
  if (archive.status != 0)
    return fail("nie da się otworzyć " + source + ": podaj archiwum z obrazkami zegara i dźwiękami (--from)");
  fs::create_directories(fs::path(folder) / "fot", ec);
  fs::create_directories(fs::path(folder) / "std", ec);
  if (ec) return fail("nie da się utworzyć " + folder + " (" + ec.message() + ")");

  // The names are kept in Windows-1250, as the archive has them; the example pictures are UTF-8
  // literals and are converted before they join the list.
  std::vector<std::string> names = ClockBitmapNames();
  names.insert(names.end(), SoundNames().begin(), SoundNames().end());
  for (const char* picture : kExamplePictures) names.push_back("fot\\" + Utf8ToCp1250(picture) + ".jpg");
  int missing = 0;
  for (const std::string& name : names) {
    const int at = archive.Find(name);
    if (at < 0) {
      std::fprintf(stderr, "trv-pack: new: w %s brak %s\n", source.c_str(), Cp1250ToUtf8(name).c_str());
      ++missing;
      continue;
    }
    // An entry stored as the plain lower-case form of the wanted name gets the spelling of the
    // list; one stored in any other spelling keeps its own.
    const fs::path path =
        PathOf(folder, archive.Entries()[static_cast<std::size_t>(at)].name == Cp1250Lower(name)
                           ? name
                           : archive.Entries()[static_cast<std::size_t>(at)].name);
    if (!WriteText(path, archive.ReadEntry(at))) return fail("nie da się zapisać " + path.string());
  }
  const fs::path root(folder);
  // The texts go out in UTF-8, so that an ordinary editor can open them. The file names come in
  // Windows-1250 and have to be converted for the disk.
  if (!WriteText(root / Cp1250ToUtf8(MaterialFileName(0)), kLevels) ||
      !WriteText(root / Cp1250ToUtf8(MaterialFileName(1)), kSets) || !WriteText(root / "README.txt", kReadme))
    return fail("nie da się zapisać plików materiału w " + folder);
  // Tested after the texts are written, so that an incomplete folder still has its README and
  // material files.
  if (missing > 0)
    return fail("folder " + folder + " jest niepełny: brak " + std::to_string(missing) + " plików");
  std::printf("%s: gotowe. Przeczytaj %s/README.txt\n", folder.c_str(), folder.c_str());
  return 0;
}

}  // namespace trv::pack
