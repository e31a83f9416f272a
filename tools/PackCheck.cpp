/*
 * Checks an archive's material against the limits of the module that plays it and collects
 * findings, each with a severity, a place and a Polish text for the person who packed it.
 * CheckMaterial builds a Checker for a single run. Run first reads both material files, checking
 * items and their pictures on the way and keeping groups, items and line numbers in
 * report_.material; the group and recording checks then walk those tables, so they have to come
 * later. Pictures, clock bitmaps and sounds share one cache of inspected entries. Sorting comes
 * last, because the passes add findings in their own order.
 */
#include "tools/PackCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "archive/ArchiveIndex.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/JpegHeader.h"
#include "platform/Sound.h"
#include "scenario/Cthisscenario.h"
#include "support/ClockFrames.h"

namespace trv::pack {

namespace {

// Names and words from the archive are Windows-1250 while the message texts here are UTF-8, so
// such strings are converted before they are joined to a message; joining them raw would mix two
// encodings in one finding.
std::string Utf8(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }
// Strips spaces only, and gives an empty string for one made of nothing but spaces. CheckItem uses
// it on the text before the gap joined to the word: with no text before, " kot" becomes "kot".
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}
std::string Quoted(const std::string& cp1250) { return "„" + DisplayName(cp1250) + "”"; }

// Edit distance with a swap of two neighbours counting as one edit.
int Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i bytes of a into the first j of b, so the first row
  // and column are plain insertions and deletions. Bytes equal letters here because the callers
  // pass Windows-1250, one byte per letter.
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // The last two bytes match crosswise, so they may be taken as one swap on top of the state
      // before both. "ab" against "ba" gives 2 by substitutions, but d[0][0] + 1 = 1 by this step.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}

// Counts a byte as a letter when its lower and upper case differ, which covers the Polish letters
// without any locale. A word such as "12" has no such byte and fails.
bool HasLetter(const std::string& word) {
  return std::any_of(word.begin(), word.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return Cp1250Lower(b) != Cp1250Upper(b);
  });
}

// How the bytes of a material file are written: whether they are UTF-8 with something beyond
// ASCII, and the lines that hold bytes that no text of either kind has.
struct Encoding {
  int firstUtf8Line = 0;  // 0 when the file is not UTF-8 beyond ASCII
  bool utf16 = false;     // it begins with a UTF-16 byte order mark (nothing else is examined)
  std::vector<int> strangeLines;
  std::vector<int> nbspLines;  // Windows-1250 text with its non-breaking space (0xA0)
};

// Walks the bytes once and treats the text as UTF-8 until a sequence fails to decode. From then on
// the whole file counts as Windows-1250, and an earlier run of valid sequences no longer matters.
Encoding ExamineEncoding(const std::string& bytes) {
  Encoding e;
  // UTF-16 is settled first: its plain letters carry zero bytes, which the loop below would take
  // for control characters and report on line after line.
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
    e.utf16 = true;
    return e;
  }
  bool nbspHere = false;
  bool utf8 = true;
  int firstWide = 0;
  int line = 1;
  bool strangeHere = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The two flags gather what was seen on the current line, so a line with several bad bytes is
    // listed once. They are cleared here before the next line starts.
    if (b == '\n') {
      if (strangeHere) e.strangeLines.push_back(line);
      if (nbspHere) e.nbspLines.push_back(line);
      strangeHere = nbspHere = false;
      ++line;
      ++i;
      continue;
    }
    if (b < 0x80) {
      // Control characters other than tab and carriage return have no place in a text file; the
      // line feed has already been handled above.
      if (b < 0x20 && b != '\t' && b != '\r') strangeHere = true;
      ++i;
      continue;
    }
    // Remembers the first line with a byte beyond ASCII. It is used only if the whole file turns
    // out to be UTF-8, so a pure ASCII file, where it stays 0, is never reported as such.
    if (firstWide == 0) firstWide = line;
    std::size_t at = i;
    const char32_t cp = DecodeUtf8(bytes, at);
    if (cp == 0xFFFD) utf8 = false;
    // These five values stand for no character in Windows-1250, yet are ordinary as later bytes in
    // UTF-8: "Ł" is C5 81. They therefore count as strange only where decoding fails at that very
    // byte.
    const bool undefined = b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (undefined && cp == 0xFFFD) strangeHere = true;
    if (b == 0xA0 && cp == 0xFFFD) nbspHere = true;
    // While the text still decodes, the step is a whole sequence, so its later bytes are not
    // examined on their own. After the first failure each byte is one character and the step is
    // one.
    i = utf8 ? at : i + 1;
  }
  // A last line without a line feed never reaches the branch that stores the flags, so it is
  // stored here.
  if (strangeHere) e.strangeLines.push_back(line);
  if (nbspHere) e.nbspLines.push_back(line);
  if (utf8 && firstWide != 0) e.firstUtf8Line = firstWide;
  if (e.firstUtf8Line != 0) e.nbspLines.clear();
  return e;
}

// Holds the state of one check. The archive, rules and inspection are kept by reference and must
// outlive it, while the looks already known are copied into looks_, so the caller's map is not
// changed. Run moves the report out, so a Checker serves for one run.
class Checker {
 public:
  Checker(RESDATFILE& archive, const CheckRules& rules, const Inspection& inspection)
      : archive_(archive), rules_(rules), inspection_(inspection), looks_(inspection.known) {}

  // The two CheckFile calls fill the tables that CheckGroups and CheckRecordings index, so they
  // must stay first. Clock bitmaps and sounds depend on the archive alone.
  CheckReport Run() {
    for (int index = 0; index < 2; ++index) CheckFile(index);
    CheckGroups();
    CheckRecordings();
    CheckNamed(ClockBitmapNames(), "bitmapa zegara", "zegar pokaże w tym miejscu pusty kafelek");
    CheckNamed(SoundNames(), "dźwięk", "pacjent go nie usłyszy");
    // Files rank in the order they were first mentioned: emplace leaves an existing key alone, so
    // findings for A, B, A give A rank 0 and B rank 1.
    std::map<std::string, std::size_t> rank;
    for (const Finding& f : report_.findings) rank.emplace(f.file, rank.size());
    std::stable_sort(report_.findings.begin(), report_.findings.end(),
                     [&](const Finding& a, const Finding& b) {
                       const std::size_t ra = rank[a.file], rb = rank[b.file];
                       return ra != rb ? ra < rb : a.line < b.line;
                     });
    return std::move(report_);
  }

 private:
  void Add(Severity severity, const std::string& file, int line, std::string what, std::string todo) {
    report_.findings.push_back({severity, file, line, std::move(what), std::move(todo)});
  }
  void Error(const std::string& file, int line, std::string what, std::string todo) {
    Add(Severity::kError, file, line, std::move(what), std::move(todo));
  }
  void Warning(const std::string& file, int line, std::string what, std::string todo) {
    Add(Severity::kWarning, file, line, std::move(what), std::move(todo));
  }

  // Checks one of the two material files, 0 for the levels and 1 for the sets: first that it is
  // there, then how its bytes are written, then each line as ReadMaterial hands it over. A missing
  // or refused file ends the check early and leaves its tables empty.
  void CheckFile(int index) {
    const std::string& name = MaterialFileName(index);
    const std::string file = Utf8(name);
    const std::string& keyword = MaterialKeyword(index);
    if (archive_.Find(name) < 0) {
      std::string todo = "plik musi się nazywać dokładnie " + file;
      // If a text entry has nearly the right name, the remedy becomes a concrete renaming instead
      // of the general advice.
      const std::string near = NearName(name);
      if (!near.empty()) todo = "zmień nazwę " + Quoted(near) + " na " + file;
      Error(file, 0,
            index == 0 ? "brak pliku poziomów: moduł nie wystartuje"
                       : "brak pliku zestawów: moduł nie wystartuje",
            todo);
      return;
    }
    // The raw bytes are examined apart from the parsing below, because once the text is split into
    // tokens it no longer shows which encoding it had. An encoding error does not stop the
    // parsing, so both kinds of findings can appear together.
    const std::string bytes = archive_.ReadEntry(archive_.Find(name));
    const Encoding encoding = ExamineEncoding(bytes);
    if (encoding.firstUtf8Line != 0)
      Error(file, encoding.firstUtf8Line,
            "tekst zapisany w UTF-8, a moduł czyta Windows-1250 (pacjent zobaczy „sĹ‚oĹ„ce”)",
            "spakuj folder poleceniem trv-pack create, które zamienia UTF-8 na Windows-1250");
    if (encoding.utf16)
      Error(file, 0, "tekst zapisany w UTF-16 (Unicode z Notatnika), a moduł czyta Windows-1250",
            "spakuj folder poleceniem trv-pack create, które zamienia UTF-16 na Windows-1250");
    for (int line : encoding.nbspLines)
      Error(file, line, "twarda spacja (0xA0): moduł nie dzieli przy niej wiersza, więc słowa się zlewają",
            "zamień ją na zwykłą spację albo spakuj folder poleceniem trv-pack create");
    for (int line : encoding.strangeLines)
      Error(file, line, "bajty, które nie są ani tekstem Windows-1250, ani UTF-8",
            "zapisz plik ponownie jako tekst (UTF-8 albo Windows-1250)");

    // Opened as a stream over the entry for the parser; a refused stream is reported and not
    // parsed.
    memistream stream(name, archive_, false);
    if (stream.refused()) {
      Error(file, 0, "plik jest większy niż 4 MiB: moduł go nie wczyta",
            "podziel materiał lub usuń zbędne wiersze");
      return;
    }
    CheckedMaterial& m = report_.material;
    const std::string& otherKeyword = MaterialKeyword(1 - index);
    // Filled by the callback during the reading and consulted afterwards, when the problems are
    // turned into findings: the problem kind alone does not tell a line without # from one with
    // nothing after it.
    std::vector<int> withoutHash;  // skipped lines that have no # at all
    const std::vector<MaterialProblem> problems =
        ReadMaterial(stream.stream(), keyword, m.lists[index], [&](const MaterialLine& line) {
          const std::vector<std::string>& tokens = *line.tokens;
          switch (line.kind) {
            case MaterialLine::Kind::kBlank:
              return;
            // The title, the line number and an empty list of item lines are added together, so
            // groupTitles, groupLines and itemLines keep one element per group, at the same index
            // as in m.lists. The later passes index them side by side and would read past the end
            // if one were left out.
            case MaterialLine::Kind::kKeyword:
              m.groupTitles[index].push_back(*line.text);
              m.groupLines[index].push_back(line.number);
              m.itemLines[index].emplace_back();
              return;
            // The callback runs while the list is being built and already looks the item up in it
            // by group and item number. The line is stored in step with it, so
            // itemLines[index][g][i] belongs to item i of group g.
            case MaterialLine::Kind::kItem:
              m.itemLines[index][static_cast<std::size_t>(line.group)].push_back(line.number);
              CheckItem(file, line.number, tokens,
                        m.lists[index][static_cast<std::size_t>(line.group)].Item(line.item));
              return;
            case MaterialLine::Kind::kShort:
            case MaterialLine::Kind::kSkipped:
              // Only skipped lines are noted here; a short line with a # gets its own message
              // below.
              if (line.kind == MaterialLine::Kind::kSkipped &&
                  std::find(tokens.begin(), tokens.end(), "#") == tokens.end())
                withoutHash.push_back(line.number);
              // A misspelt keyword explains the line better than a count of its elements, so a
              // match ends the handling here.
              if (LooksLikeKeyword(file, line.number, tokens, keyword, otherKeyword)) return;
              if (line.kind == MaterialLine::Kind::kShort &&
                  std::find(tokens.begin(), tokens.end(), "#") != tokens.end())
                Error(file, line.number,
                      "wiersz z # ma tylko " + std::to_string(tokens.size()) +
                          " z co najmniej 5 elementów: moduł go pomija",
                      "pozycja to numer, znak #, i cztery słowa, np. „1 # kot pies koń mysz”");
              return;
          }
        });
    // These come from the parser itself and are reported after the reading. Their line numbers may
    // lie before those of findings already added, which the sort in Run puts right.
    for (const MaterialProblem& p : problems) {
      switch (p.kind) {
        case MaterialProblem::Kind::BeforeFirstGroup:
          Error(file, p.line, "pozycja przed pierwszym wierszem " + keyword + ": moduł ją pomija",
                "dopisz nad nią wiersz „" + keyword + " 1”");
          break;
        case MaterialProblem::Kind::NoWords:
          Error(file, p.line,
                std::find(withoutHash.begin(), withoutHash.end(), p.line) != withoutHash.end()
                    ? "brak znaku # przed słowami: moduł pomija ten wiersz"
                    : "brak słów po znaku #: moduł pomija ten wiersz",
                "pozycja to numer, znak #, i cztery słowa, np. „1 # kot pies koń mysz”");
          break;
        case MaterialProblem::Kind::TooLong:
          Warning(file, p.line, "wiersz dłuższy niż 998 znaków: moduł czyta tylko jego początek",
                  "podziel wiersz");
          break;
      }
    }
  }

  // A near miss of a keyword among the first tokens of a line that is neither an item nor a
  // keyword line. True when one was reported.
  bool LooksLikeKeyword(const std::string& file, int line, const std::vector<std::string>& tokens,
                        const std::string& keyword, const std::string& otherKeyword) {
    // Only the first two tokens are tried, which allows for a number or mark before the keyword
    // and keeps ordinary words further on from being compared.
    for (std::size_t k = 0; k < tokens.size() && k < 2; ++k) {
      // Closing punctuation is dropped from a copy, so that a keyword written with a colon or a
      // full stop is still recognised.
      std::string token = tokens[k];
      while (!token.empty() && (token.back() == ':' || token.back() == '.' || token.back() == ','))
        token.pop_back();
      const std::string upper = Cp1250Upper(token);
      // The other file's keyword is tested before the near misses; if the two keywords were close
      // in spelling, it would otherwise be called a misspelling of this one.
      if (token == otherKeyword) {
        Error(file, line, Quoted(token) + " otwiera grupy w drugim pliku, tu nic nie znaczy",
              "w tym pliku grupę otwiera wiersz „" + keyword + " …”");
        return true;
      }
      if (upper == keyword) {
        Error(file, line, Quoted(token) + " nie otwiera grupy: liczy się wielkość liter",
              "napisz " + keyword + " wielkimi literami");
        return true;
      }
      // Up to two edits count as a slip, a swap of neighbours being one edit. Words under four
      // letters are left out, because two edits are half or more of such a word and would match
      // too easily.
      if (upper.size() >= 4 && Distance(upper, keyword) <= 2) {
        Error(file, line,
              Quoted(token) + " wygląda na błędnie napisane " + keyword + ": wiersz nie otwiera grupy",
              "popraw na " + keyword);
        return true;
      }
    }
    return false;
  }

  // Checks the words as written (tokens) and as the parser kept them (item), then the sizes they
  // would be shown at, then the picture. The line must hold a #: the count of words starts from
  // its position and is unsigned.
  void CheckItem(const std::string& file, int line, const std::vector<std::string>& tokens,
                 const CCwZirwantelos& item) {
    const auto hash = std::find(tokens.begin(), tokens.end(), "#");
    std::size_t after = static_cast<std::size_t>(tokens.end() - hash) - 1;
    // A picture name is recognised only as a "/" right after four words with exactly one token
    // behind it. In "1 # kot pies koń mysz / kotek" six tokens follow the #, the slash stands five
    // places after it and one token is left, so 6 - 2 = 4 words are counted.
    const auto slash = std::find(hash, tokens.end(), "/");
    const bool pictureMark = slash != tokens.end() && slash + 2 == tokens.end() && slash - hash == 5;
    if (pictureMark) after -= 2;
    if (after < 4)
      Error(file, line,
            "słów po znaku #: " + std::to_string(after) + " zamiast czterech: pacjent zobaczy pusty kafelek",
            "dopisz słowa po znaku #, razem cztery");
    else if (after > 4)
      Error(file, line,
            "słów po znaku #: " + std::to_string(after) + " zamiast czterech: moduł bierze cztery pierwsze",
            "zostaw cztery słowa (obrazek o innej nazwie: „/ nazwa” na końcu)");
    // Words are compared in lower case, so "Kot" and "kot" count as repeated. A word without a
    // letter is reported once and never enters the set, so two of them are not also called
    // repeats.
    std::set<std::string> seen;
    for (const std::string& word : item.m_vsWord) {
      if (!HasLetter(word)) {
        Error(file, line,
              "słowo " + Quoted(word) + " nie ma żadnej litery po oczyszczeniu ze znaków . ! ? , ( ) / |",
              "wpisz słowo");
        continue;
      }
      if (!seen.insert(Cp1250Lower(word)).second)
        Error(file, line,
              "słowo " + Quoted(word) + " powtarza się w pozycji: pacjent zobaczy dwa takie same kafelki",
              "wpisz cztery różne słowa");
    }
    // The rules may come without a measuring function, and the size check is then left out.
    if (rules_.tileFontSize) {
      const int size = rules_.tileFontSize(item.m_vsWord);
      if (size < rules_.smallFontSize) {
        std::string widest;
        // Each word is measured alone, and those that come out at the size of the whole set are
        // named as the cause. If the four together give 22 and alone 28, 28, 22 and 28, the third
        // is named.
        for (const std::string& word : item.m_vsWord)
          if (rules_.tileFontSize({word}) == size) widest += (widest.empty() ? "" : ", ") + Quoted(word);
        Warning(file, line,
                "przy " + rules_.screen + " kafelki tej pozycji zmaleją z " +
                    std::to_string(rules_.wordFontSize) + " do " + std::to_string(size) +
                    " pt, żeby zmieściło się " + widest,
                "wybierz krótsze słowo");
      }
    }
    // An item without a name has nothing to put in the gap, so it is not measured.
    if (rules_.slotFontSize && !item.m_sName.empty()) {
      const int size = rules_.slotFontSize(item);
      if (size < rules_.smallFontSize)
        Warning(file, line,
                "przy " + rules_.screen + " pole odpowiedzi zmaleje z " +
                    std::to_string(rules_.wordFontSize) + " do " + std::to_string(size) +
                    " pt, żeby zmieściło się " + Quoted(Trim(item.m_sBefore + " " + item.m_sName)),
                "skróć tekst przed znakiem # albo słowa");
    }
    CheckPicture(file, line, item);
  }

  // Takes the picture under its first name, or else under the second, and judges it by the cached
  // look. With neither in the archive, the most specific explanation is sought: a format that
  // cannot be read, then another extension, then simply no picture.
  void CheckPicture(const std::string& file, int line, const CCwZirwantelos& item) {
    int at = archive_.Find(item.m_sPicture);
    if (at < 0) at = archive_.Find(item.m_sPicture2);
    if (at >= 0) {
      // The reference points into a std::map, whose elements do not move when others are added, so
      // it stays valid through the branches below.
      const EntryLook& look = Look(at, true);
      const std::string name = Quoted(archive_.Entries()[static_cast<std::size_t>(at)].name);
      // Asked only when the picture has damage, since it reads the entry again. Such a picture can
      // be mended by packing again, whereas a damaged one has to be saved anew.
      if (!look.damage.empty() && CodedForPrint(at))
        Error(file, line, "obrazek " + name + ": " + look.damage + ": pacjent zobaczy pustą ramkę",
              "spakuj folder poleceniem trv-pack create, które zapisze go jako zwykły JPEG");
      else if (!look.damage.empty())
        Error(file, line,
              "obrazek " + name + " jest uszkodzony (" + look.damage +
                  "): pacjent zobaczy go niecały albo wcale",
              "zapisz obrazek ponownie");
      else if (rules_.pictureSide > 0 && look.size.isValid() &&
               std::max(look.size.width(), look.size.height()) * 4 < rules_.pictureSide)
        Warning(file, line,
                "obrazek mały: będzie rozmyty (" + name + " ma " + std::to_string(look.size.width()) + " x " +
                    std::to_string(look.size.height()) + " pikseli, a okno przy " + rules_.screen +
                    " pokazuje go w kwadracie o boku " + std::to_string(rules_.pictureSide) + ")",
                "daj większy obrazek, najlepiej o boku co najmniej " + std::to_string(rules_.pictureSide) +
                    " pikseli");
      return;
    }
    const std::string other = OtherExtension(item.m_sPicture);
    // Tested before the general case below, because that one advises packing again with create,
    // which does not help with a format create cannot read.
    if (const std::string format = UnreadFormat(Utf8(other)); !other.empty() && !format.empty()) {
      Error(file, line,
            "jest " + Quoted(other) + " w formacie " + format + ", którego ani moduł, ani trv-pack nie czyta",
            "zapisz obrazek (w telefonie albo programie do zdjęć) jako JPEG lub PNG");
      return;
    }
    if (!other.empty()) {
      Error(file, line,
            "jest " + Quoted(other) + ", a moduł szuka " + Quoted(item.m_sPicture) + " (tylko JPEG .jpg)",
            "spakuj folder poleceniem trv-pack create, które zamienia obrazki na JPEG");
      return;
    }
    Error(file, line, "brak obrazka " + Quoted(item.m_sPicture) + ": pacjent zobaczy pustą ramkę",
          "dodaj obrazek do folderu fot (JPEG, PNG lub BMP) o nazwie pierwszego słowa");
  }

  // Whether a JPEG entry that does not decode is whole but coded in a way the module's decoder
  // does not take (CMYK, more than 8 bits), which create codes again.
  bool CodedForPrint(int at) {
    // Reads only the header's claims: four colour components or more than 8 bits a sample. A file
    // whose header is not that of a JPEG gives false.
    const std::string bytes = archive_.ReadEntry(at);
    const JpegHeader header = ReadJpegHeader(bytes.data(), bytes.size());
    return header.jpeg && (header.components == 4 || header.precision > 8);
  }

  // An entry of the archive in the picture's folder with the picture's name but another
  // extension; empty when there is none.
  std::string OtherExtension(const std::string& picture) const {
    // Reduces a name to lower case without its extension and with spaces as underscores, so
    // "fot\Nie Ma.png" matches "fot\nie_ma.jpg". A dot is cut only after the last backslash; one
    // in a folder's name stays.
    auto stem = [](std::string name) {
      name = Cp1250Lower(name);
      const std::size_t dot = name.rfind('.');
      const std::size_t slash = name.rfind('\\');
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    };
    const std::string wanted = stem(picture);
    for (const FILEENTRY& e : archive_.Entries())
      if (stem(e.name) == wanted) return e.name;
    return {};
  }

  // A top-level text entry whose name is close to name; empty when there is none.
  std::string NearName(const std::string& name) const {
    // Entry names are compared as stored with a lower-cased name. Names in folders are passed
    // over, and so are the two proper material names, so that the advice never is to rename one
    // material file into the other. The first name within four edits wins.
    const std::string lower = Cp1250Lower(name);
    for (const FILEENTRY& e : archive_.Entries()) {
      if (e.name.find('\\') != std::string::npos || e.type != trv::kTypeText) continue;
      if (e.name == Cp1250Lower(MaterialFileName(0)) || e.name == Cp1250Lower(MaterialFileName(1))) continue;
      if (Distance(e.name, lower) <= 4) return e.name;
    }
    return {};
  }

  // Once the archive holds a recording under glos\, the cue that speaks the word is meant to be
  // used: each item whose word has no recording the module can play is named, and a recording
  // that create made with the speech synthesizer is said to be one.
  void CheckRecordings() {
    bool any = false;
    for (const FILEENTRY& e : archive_.Entries()) any = any || e.name.rfind(kRecordingFolder, 0) == 0;
    if (!any) return;
    const std::set<std::string> synthetic = SyntheticWords(archive_);
    // Shared by both files, so a word used in many items is reported once, at its first place,
    // with the levels before the sets. Case matters here: "Kot" and "kot" are two words.
    std::set<std::string> seen;
    std::vector<std::string> made;  // UTF-8
    const CheckedMaterial& m = report_.material;
    for (int index = 0; index < 2; ++index) {
      const std::string file = Utf8(MaterialFileName(index));
      const MaterialList& list = m.lists[index];
      for (std::size_t g = 0; g < list.size(); ++g) {
        for (std::size_t i = 0; i < list[g].m_vItems.size(); ++i) {
          const std::string& word = list[g].m_vItems[i].m_sName;
          if (word.empty() || !seen.insert(word).second) continue;
          const int line = m.itemLines[index][g][i];
          const std::string entry = CThisScenario::RecordingEntry(word);
          const int at = archive_.Find(entry);
          if (at < 0) {
            Warning(file, line,
                    "słowo " + Quoted(word) + " nie ma nagrania: podpowiedź „usłysz słowo” go pominie",
                    "nagraj " + Utf8(entry) + " albo użyj trv-pack create --speak");
            continue;
          }
          const FILEENTRY& e = archive_.Entries()[static_cast<std::size_t>(at)];
          // The size is tested before the entry is read, so an oversized recording is never
          // loaded. The reasons are kept in Windows-1250 and converted once, when the message is
          // put together.
          const std::string why = e.size <= 0 ? "puste nagranie"_cp
                                  : static_cast<std::size_t>(e.size) > trv::sound::kMaxWaveBytes
                                      ? "nagranie za duże"_cp
                                      : CThisScenario::RecordingProblem(archive_.ReadEntry(at));
          if (!why.empty())
            Warning(Utf8(entry), 0,
                    "nagranie słowa " + Quoted(word) + " nie nadaje się na podpowiedź: " + Utf8(why),
                    "nagraj je od nowa jako WAVE krótszy niż " +
                        std::to_string(CThisScenario::kMaxCueSeconds) + " s");
          else if (synthetic.count(word) != 0)
            made.push_back(Utf8(word));
        }
      }
    }
    if (made.empty()) return;
    std::string words;
    // At most ten words are listed and the rest are counted: 13 words give ten names and "i 3
    // innych".
    for (std::size_t i = 0; i < made.size() && i < 10; ++i) words += (i ? ", " : "") + made[i];
    if (made.size() > 10) words += " i " + std::to_string(made.size() - 10) + " innych";
    Add(Severity::kNote, Utf8(kSyntheticList), 0,
        "nagrania syntetyczne (espeak-ng) słów: " + std::to_string(made.size()) + " (" + words + ")",
        "każde można zastąpić własnym nagraniem o tej samej nazwie");
  }

  // Checks the groups of both files as a session would walk through them: each group's size and
  // repeats, then how a group and its neighbours affect the level, then whether there are as many
  // groups as the settings offer.
  void CheckGroups() {
    const CheckedMaterial& m = report_.material;
    for (int index = 0; index < 2; ++index) {
      // A missing file has been reported by CheckFile, so its empty list is not reported again as
      // lacking groups.
      if (archive_.Find(MaterialFileName(index)) < 0) continue;
      const std::string file = Utf8(MaterialFileName(index));
      const std::string& keyword = MaterialKeyword(index);
      const MaterialList& list = m.lists[index];
      for (std::size_t g = 0; g < list.size(); ++g) {
        const int line = m.groupLines[index][g];
        const std::string group = (index == 0 ? "poziom " : "zestaw ") + std::to_string(g + 1);
        if (list[g].Count() == 0)
          Error(file, line, group + " nie ma żadnej pozycji: trening na nim kończy się bez zadania",
                "dopisz pozycje pod tym wierszem albo usuń wiersz");
        const int count = list[g].Count();
        // A group of more items than the drawing marks never counts as shown through, and the
        // items past its marks are never drawn.
        if (count > rules_.largestGroup && count <= rules_.drawnItems)
          Warning(file, line,
                  group + ": pozycji jest " + std::to_string(count) +
                      ": losowanie pokaże każdą, ale grupa nigdy się nie kończy (kończy się grupa najwyżej " +
                      std::to_string(rules_.largestGroup) + " pozycji), więc sesja nie zmieni poziomu",
                  "podziel go na grupy najwyżej " + std::to_string(rules_.largestGroup) + " pozycji");
        else if (count > rules_.drawnItems)
          Warning(file, line,
                  group + ": pozycji jest " + std::to_string(count) + ": losowanie pokazuje tylko " +
                      std::to_string(rules_.drawnItems) + " pierwszych (od wiersza " +
                      std::to_string(m.itemLines[index][g][static_cast<std::size_t>(rules_.drawnItems)]) +
                      " żadnej), a grupa nigdy się nie kończy, więc sesja nie zmieni poziomu",
                  "podziel go na grupy najwyżej " + std::to_string(rules_.largestGroup) + " pozycji");
        CheckRepeats(file, index, g);
      }
      // The level rule moves a session to the next group when the patient does well and to the
      // one before when she does badly: a group next to an empty or a short one runs into it.
      const std::string name = index == 0 ? "poziom " : "zestaw ";
      // A separate loop, so that warnings about a group itself are added before those about its
      // neighbours.
      for (std::size_t g = 0; g < list.size(); ++g) {
        const int count = list[g].Count();
        if (count > 0 && AlwaysMoves(count))
          Warning(file, m.groupLines[index][g],
                  name + std::to_string(g + 1) + ": pozycji jest tylko " + std::to_string(count) +
                      ": po każdym przejściu sesja zmienia poziom (żaden wynik nie mieści się w " +
                      std::to_string(rules_.lowerThreshold) + "-" +
                      std::to_string(rules_.higherThreshold - 1) + "%)",
                  "dopisz pozycje, razem co najmniej " + std::to_string(FewestThatStay()));
      }
      auto trouble = [&](std::size_t g) {
        const int count = list[g].Count();
        return count == 0 ? std::string(", który jest pusty, i tam się skończy")
                          : ", który ma tylko " + std::to_string(count) +
                                " pozycji i zmienia poziom po każdym przejściu";
      };
      auto troubled = [&](std::size_t g) { return list[g].Count() == 0 || AlwaysMoves(list[g].Count()); };
      // g counts from 0 while the messages count from 1. For g = 2 the text says group 3, its
      // successor is g + 2 = 4 and its predecessor is g = 2. Empty groups are passed over, because
      // a session ends there and never moves on.
      for (std::size_t g = 0; g < list.size(); ++g) {
        if (list[g].Count() == 0) continue;
        const std::string here = name + std::to_string(g + 1);
        if (g + 1 < list.size() && troubled(g + 1))
          Warning(file, m.groupLines[index][g],
                  here + ": przy dobrych wynikach sesja przejdzie na " + name + std::to_string(g + 2) +
                      trouble(g + 1),
                  "dopisz pozycje do " + name + std::to_string(g + 2) + " albo usuń go");
        if (g > 0 && troubled(g - 1))
          Warning(file, m.groupLines[index][g],
                  here + ": przy słabych wynikach sesja cofnie się na " + name + std::to_string(g) +
                      trouble(g - 1),
                  "dopisz pozycje do " + name + std::to_string(g) + " albo usuń go");
      }
      // The continue matters: the checks below take the last group's line with back(), which an
      // empty list does not have.
      if (list.empty()) {
        Error(file, 0, "plik nie ma ani jednego wiersza " + keyword,
              "grupę otwiera wiersz „" + keyword + " 1”");
        continue;
      }
      if (index == 0 && static_cast<int>(list.size()) < rules_.levels)
        Warning(file, m.groupLines[0].back(),
                "poziomów jest " + std::to_string(list.size()) +
                    ", a ustawienia pozwalają zacząć od poziomu " + std::to_string(rules_.levels) +
                    ": dalsze poziomy biorą materiał z zestawów",
                "dopisz poziomy do " + std::to_string(rules_.levels));
      // Sets match categories by position, so the missing ones are those at the tail: with 3 sets
      // and 5 categories, the fourth and fifth are named.
      if (index == 1 && list.size() < rules_.categories.size()) {
        std::string missing;
        for (std::size_t k = list.size(); k < rules_.categories.size(); ++k)
          missing += (missing.empty() ? "" : ", ") + Utf8(rules_.categories[k]);
        Warning(file, m.groupLines[1].back(),
                "zestawów jest " + std::to_string(list.size()) + ", a ustawienia oferują " +
                    std::to_string(rules_.categories.size()) + " kategorii (brak: " + missing + ")",
                "dopisz zestawy w kolejności kategorii");
      }
    }
  }

  // Whether a group of count items, shown through, always moves the session: no share of right
  // answers out of count keeps the level (the rule moves up above higher - 1 and down below lower).
  bool AlwaysMoves(int count) const {
    // Without an upper threshold there is no level rule to check against.
    if (rules_.higherThreshold <= 0) return false;
    for (int right = 0; right <= count; ++right) {
      const double p = right * 100.0 / count;
      if (!(p > rules_.higherThreshold - 1) && !(p < rules_.lowerThreshold)) return false;
    }
    return true;
  }
  // Gives the smallest group that can keep its level, 4 in the example with 70 and 80. With 100
  // items every whole percentage is possible, so the search need not go further, and the bound
  // also ends it for thresholds that leave no share between them.
  int FewestThatStay() const {
    int n = 1;
    while (n < 100 && AlwaysMoves(n)) ++n;
    return n;
  }

  // An item given twice in one group (the same words in the same order) is shown twice.
  void CheckRepeats(const std::string& file, int index, std::size_t g) {
    const CheckedMaterial& m = report_.material;
    const CPoziomZirwantelos& group = m.lists[index][g];
    std::map<std::vector<std::string>, int> first;
    for (int k = 0; k < group.Count(); ++k) {
      const CCwZirwantelos& item = group.Item(k);
      if (item.m_vsWord.empty()) continue;
      // The words in their order plus the picture make the key, so the same words with another
      // picture are a different item.
      std::vector<std::string> key = item.m_vsWord;
      key.push_back(item.m_sPicture);
      const int line = m.itemLines[index][g][static_cast<std::size_t>(k)];
      // emplace keeps the first line for a key, so a third copy also points to the first one and
      // not to the second.
      auto [at, fresh] = first.emplace(key, line);
      if (!fresh)
        Warning(file, line,
                "ta sama pozycja co w wierszu " + std::to_string(at->second) +
                    " (te same słowa i obrazek): pacjent zobaczy ją dwa razy",
                "usuń jeden z tych wierszy");
    }
  }

  void CheckNamed(const std::vector<std::string>& names, const std::string& what, const std::string& effect) {
    for (const std::string& name : names) {
      const int at = archive_.Find(name);
      if (at < 0) {
        Error(Utf8(name), 0, "brak: " + effect, "skopiuj go z folderu zrobionego przez trv-pack new");
        continue;
      }
      const std::string& why = Look(at, false).damage;
      if (!why.empty())
        Error(Utf8(name), 0, what + " jest uszkodzony (" + why + "): " + effect,
              "skopiuj go z folderu zrobionego przez trv-pack new");
    }
  }

  // Entry at looked at once; an item's picture is handed on to whoever wants it.
  const EntryLook& Look(int at, bool itemPicture) {
    // emplace inserts only if the entry is not there yet, so an entry in known or seen earlier is
    // not inspected again. The picture is therefore handed on at most once, on the first look,
    // even when several items share it.
    auto [known, fresh] = looks_.emplace(at, EntryLook{});
    if (fresh) {
      QImage picture;
      known->second.damage = archive_.Inspect(at, &picture, inspection_.pictureSide);
      known->second.size = picture.size();
      if (itemPicture && inspection_.onPicture && !picture.isNull()) inspection_.onPicture(at, picture);
    }
    return known->second;
  }

  RESDATFILE& archive_;
  const CheckRules& rules_;
  const Inspection& inspection_;
  CheckReport report_;
  std::map<int, EntryLook> looks_;
};

}  // namespace

std::string FormatFinding(const Finding& f) {
  std::string out = f.file;
  if (f.line > 0) out += ":" + std::to_string(f.line);
  out += f.severity == Severity::kError     ? ": błąd: "
         : f.severity == Severity::kWarning ? ": uwaga: "
                                            : ": info: ";
  out += f.what;
  if (!f.todo.empty()) out += ": " + f.todo;
  return out;
}

// Warnings and notes do not count, so a report holding only those has no errors.
bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::kError; });
}

const std::vector<std::string>& ClockBitmapNames() {
  static const std::vector<std::string> names = [] {
    std::set<std::string> all;
    for (int step = 0; step <= 60; ++step)
      for (int tile = 0; tile < 8; ++tile) all.insert("std\\" + ClockFileName(tile, ClockFrame(step, tile)));
    return std::vector<std::string>(all.begin(), all.end());
  }();
  return names;
}

// The sounds the exercise window plays: the instruction, the three spoken feedbacks and the two
// pings.
std::set<std::string> SyntheticWords(RESDATFILE& archive) {
  // Reads the list that goes with the synthetic recordings and returns, in Windows-1250, the words
  // whose recording is still the listed one. A missing, empty or over 1 MiB list gives an empty
  // set, so no recording is called synthetic.
  std::set<std::string> words;
  const int at = archive.Find(kSyntheticList);
  if (at < 0) return words;
  const FILEENTRY& e = archive.Entries()[static_cast<std::size_t>(at)];
  if (e.size <= 0 || e.size > (1 << 20)) return words;
  const std::string text = archive.ReadEntry(at);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a line feed; start then passes the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // "word<TAB>bytes": a recording of another size was put in its place since.
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    const std::string word = Utf8ToCp1250(line.substr(0, tab));
    const int recording = archive.Find(CThisScenario::RecordingEntry(word));
    if (recording < 0) continue;
    // The size is compared as text, so the rest of the line must be exactly the digits. For "kot"
    // with 12044 the word counts only while its entry has 12044 bytes.
    if (std::to_string(archive.Entries()[static_cast<std::size_t>(recording)].size) == line.substr(tab + 1))
      words.insert(word);
  }
  return words;
}

// The names are in Windows-1250, as the archive is searched with them, and are built once at the
// first call. CheckNamed reports them in this order when several are missing.
const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names = {"Proszę wybrać właściwą nazwę.wav"_cp,
                                                 "minął czas.wav"_cp,
                                                 "prawidłowe wykonanie.wav"_cp,
                                                 "proszę poprawić.wav"_cp,
                                                 "_ping_dobrze.wav",
                                                 "_ping_zle.wav"};
  return names;
}

// The rules and inspection need to live only for this call, since the Checker that refers to them
// ends with it.
CheckReport CheckMaterial(RESDATFILE& archive, const CheckRules& rules, const Inspection& inspection) {
  return Checker(archive, rules, inspection).Run();
}

}  // namespace trv::pack
