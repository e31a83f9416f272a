#include "tools/PackFolder.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/JpegHeader.h"
#include "platform/Sound.h"
#include "platform/SystemError.h"
#include "scenario/Cthisscenario.h"

namespace fs = std::filesystem;

namespace trv::pack {

namespace {

// The largest picture file read for converting, and the largest picture decoded.
constexpr std::size_t kMaxPictureFile = 48 * 1024 * 1024;
// In MiB, as QImageReader's allocation limit takes it: at 4 bytes a pixel, 8192 x 8192 is exactly
// 256. A picture that needs more fails to read and becomes an ordinary error finding.
constexpr int kMaxDecodedMiB = 256;
constexpr std::size_t kCopyPiece = 1 << 20;

void Error(std::vector<Finding>& findings, const std::string& file, int line, std::string what,
           std::string todo) {
  findings.push_back({Severity::kError, file, line, std::move(what), std::move(todo)});
}

std::string Lower(const std::string& s) { return Cp1250Lower(s); }

// The extension in lower case with its dot, or nothing. A dot in a folder's name does not count:
// in "a.b\kot" the last dot stands before the last backslash, so the result is empty.
std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(name.substr(dot));
}

// Cuts by the length of the lower-cased extension, so it is right only as long as Lower keeps one
// byte for one byte.
std::string WithoutExtension(const std::string& name) {
  const std::string ext = Extension(name);
  return name.substr(0, name.size() - ext.size());
}

// A prefix test: rfind from position 0 can match only at the start. "Fot\kot.png" and files in
// deeper folders under fot count, "std\fot\kot.png" does not.
bool IsPictureFolder(const std::string& name) { return Lower(name).rfind("fot\\", 0) == 0; }

// The words for an entry that is no regular file. The error code is looked at first, since it
// tells a broken link from a loop of links; a folder can only be a link here, because ListFolder
// passes over real folders before it calls this.
std::string DescribeType(const fs::file_status& status, const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) return "to zerwany link";
  if (ec == std::errc::too_many_symbolic_link_levels) return "to pętla linków";
  if (ec) return "nie da się go zbadać (" + ec.message() + ")";
  switch (status.type()) {
    case fs::file_type::directory:
      return "to link do folderu";
    case fs::file_type::fifo:
      return "to kolejka FIFO";
    case fs::file_type::socket:
      return "to gniazdo";
    case fs::file_type::block:
    case fs::file_type::character:
      return "to urządzenie";
    case fs::file_type::not_found:
      return "to zerwany link";
    default:
      return "to nie zwykły plik";
  }
}

std::string Nfc(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
      .normalized(QString::NormalizationForm_C)
      .toStdString();
}

// At least four digits, more when the character needs them: U+042F, U+1F600.
std::string Hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// A picture read by Qt, at most kScaledSide on its longer side when it is over kLargestSide.
QImage ReadWithQt(const std::string& bytes, std::string* why) {
  // fromRawData borrows the bytes without copying them, so bytes must outlive data, buffer and
  // reader.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kMaxDecodedMiB);
  reader.setAutoTransform(true);
  // The size comes from the picture's header, so a large picture can be given its smaller size
  // before read() decodes it: 4000 x 3000 is read as 1024 x 768.
  const QSize size = reader.size();
  if (size.isValid() && std::max(size.width(), size.height()) > kLargestSide)
    reader.setScaledSize(size.scaled(kScaledSide, kScaledSide, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull()) *why = reader.errorString().toStdString();
  return image;
}

// Formats of pictures that phones, cameras and editors write and that no Qt plugin here reads, by
// extension (lower case, with the dot), with the name a therapist knows them by.
const std::map<std::string, std::string>& UnreadFormats() {
  static const std::map<std::string, std::string> formats = {
      {".heic", "HEIC"},          {".heif", "HEIF"},         {".avif", "AVIF"},
      {".jxl", "JPEG XL"},        {".jp2", "JPEG 2000"},     {".psd", "Photoshop (PSD)"},
      {".xcf", "GIMP (XCF)"},     {".svg", "SVG"},           {".dng", "RAW (DNG)"},
      {".cr2", "RAW (Canon)"},    {".nef", "RAW (Nikon)"},   {".arw", "RAW (Sony)"},
      {".raf", "RAW (Fujifilm)"}, {".orf", "RAW (Olympus)"}, {".rw2", "RAW (Panasonic)"}};
  return formats;
}

}  // namespace

std::string UnreadFormat(const std::string& shown) {
  std::string ext = fs::path(shown).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  const auto at = UnreadFormats().find(ext);
  return at == UnreadFormats().end() ? std::string() : at->second;
}

std::vector<FolderEntry> ListFolder(const std::string& dir, const std::string& skip, bool raw,
                                    std::vector<Finding>& findings, bool* linkOutside) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Error(findings, dir, 0, "to nie folder", "podaj folder z materiałem (trv-pack new robi taki folder)");
    return entries;
  }
  const fs::path root = fs::canonical(dir, ec);
  fs::recursive_directory_iterator it(dir, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const fs::path rel = path.lexically_relative(dir);
    const std::string shown = rel.string();
    std::error_code fileEc;
    const fs::file_status status = it->status(fileEc);  // follows a link
    if (status.type() == fs::file_type::directory && !it->is_symlink(fileEc)) continue;
    if (status.type() != fs::file_type::regular) {
      Error(findings, shown, 0, "pominięty: " + DescribeType(status, fileEc),
            "usuń go albo wstaw w jego miejsce plik");
      continue;
    }
    if (!skip.empty() && fs::equivalent(path, skip, fileEc)) continue;  // the archive being written
    if (it->is_symlink(fileEc)) {
      // A link is packed as its target only when that lies inside the folder: an archive passed
      // on must not carry a file of hers from elsewhere (a zip keeps links).
      std::error_code linkEc;
      const fs::path target = fs::canonical(path, linkEc);
      const fs::path inside = linkEc ? fs::path() : target.lexically_relative(root);
      if (linkEc || inside.empty() || *inside.begin() == "..") {
        Error(findings, shown, 0,
              "to link do pliku spoza folderu (" + target.string() + "): nie zostanie spakowany",
              "skopiuj ten plik do folderu w miejsce linku");
        if (linkOutside != nullptr) *linkOutside = true;
        continue;
      }
    }
    std::string utf8;
    bool representable = true;
    for (const fs::path& part : rel) {
      // A Mac writes "ż" as "z" and a combining dot: the name she sees is the composed one.
      const std::string s = Nfc(part.string());
      if (s.find('\\') != std::string::npos) representable = false;
      if (!utf8.empty()) utf8 += '\\';
      utf8 += s;
    }
    bool ok = false;
    std::string name = Utf8ToCp1250(utf8, &ok);
    if (!representable || !ok) {
      Error(findings, shown, 0, "tej nazwy nie da się zapisać w archiwum (znak spoza Windows-1250 albo „\\”)",
            "zmień nazwę pliku");
      continue;
    }
    FolderEntry e{name, path, shown, FolderEntry::Kind::kCopy};
    if (raw) {
      entries.push_back(std::move(e));
      continue;
    }
    if (Lower(name) == "readme.txt") continue;
    for (int index = 0; index < 2; ++index)
      if (Lower(name) == Lower(MaterialFileName(index))) {
        e.kind = FolderEntry::Kind::kMaterial;
        e.name = MaterialFileName(index);
      }
    if (e.kind == FolderEntry::Kind::kCopy && IsPictureFolder(name)) {
      const std::string ext = Extension(name);
      // A format nothing here reads is still taken as a picture, so that its conversion says
      // what it is and what to save it as.
      const bool readable = ext == ".jpg" || ext == ".jpeg" || !UnreadFormat(shown).empty() ||
                            !QImageReader::imageFormat(QString::fromStdString(path.string())).isEmpty();
      if (readable) {
        e.kind = FolderEntry::Kind::kPicture;
        e.name = WithoutExtension(name) + ".jpg";
      }
    }
    if (e.kind == FolderEntry::Kind::kCopy && Lower(name).rfind("glos\\", 0) == 0) {
      const std::string ext = Extension(name);
      if (ext == ".flac" || ext == ".ogg" || ext == ".oga") {
        e.kind = FolderEntry::Kind::kRecording;
        e.name = WithoutExtension(name) + ".wav";
      }
    }
    entries.push_back(std::move(e));
  }
  if (ec)
    Error(findings, dir, 0, "nie da się przejrzeć folderu (" + ec.message() + ")", "sprawdź uprawnienia");
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  // Of two files that would have one name in the archive the first is kept.
  std::map<std::string, std::string> folded;
  std::vector<FolderEntry> kept;
  for (FolderEntry& e : entries) {
    auto [at, fresh] = folded.emplace(Lower(e.name), e.shown);
    if (!fresh) {
      Error(findings, e.shown, 0,
            "w archiwum miałby tę samą nazwę co " + at->second +
                " (wielkość liter się nie liczy, obrazki stają się .jpg)",
            "zostaw jeden z nich");
      continue;
    }
    kept.push_back(std::move(e));
  }
  return kept;
}

namespace {

// UTF-16 text (after its byte order mark) as UTF-8; a lone surrogate or an odd last byte becomes
// U+FFFD, which no code page holds, so it is refused with its line.
std::string Utf16ToUtf8(std::string_view text, bool little) {
  std::string out;
  out.reserve(text.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    return little ? (b << 8 | a) : (a << 8 | b);
  };
  std::size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < text.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  if (i < text.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

// Spaces other than the plain one that editors put in (LibreOffice's non-breaking space around
// punctuation, a thin space): the module splits lines only at the plain space.
bool IsOtherSpace(char32_t cp) {
  return cp == 0x00A0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Characters that show nothing: zero-width spaces and joiners, a byte order mark inside the text.
bool IsInvisible(char32_t cp) {
  return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF || cp == 0x00AD;
}

}  // namespace

bool ConvertMaterial(const std::string& shown, const std::string& bytes, std::string& out,
                     std::vector<Finding>& findings) {
  std::string_view text = bytes;
  std::string fromUtf16;
  const char* utf16 = nullptr;
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    const bool little = text[0] == '\xFF';
    utf16 = little ? "UTF-16 LE" : "UTF-16 BE";
    fromUtf16 = Utf16ToUtf8(text.substr(2), little);
    text = fromUtf16;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool utf8 = true;
  bool wide = false;
  for (std::size_t i = 0; i < text.size() && utf8;) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) wide = true;
    utf8 = DecodeUtf8(text, i) != 0xFFFD;
  }
  const bool convert = utf16 != nullptr || (utf8 && wide);
  out.clear();
  bool ok = true;
  int line = 1;
  std::size_t start = 0;
  auto warn = [&](std::string what, std::string todo) {
    findings.push_back({Severity::kWarning, shown, line, std::move(what), std::move(todo)});
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (convert) {
      // Letters written as a base letter and a combining accent (as a Mac writes them) become
      // the one letter Windows-1250 has.
      const std::string composed = Nfc(row);
      if (composed != row)
        warn("litery zapisane jako litera i osobny znak akcentu (np. z komputera Mac)",
             "połączone w zwykłe polskie litery");
      row = composed;
      int column = 1;
      std::set<char32_t> spaces, invisible;
      for (std::size_t i = 0; i < row.size(); ++column) {
        const std::size_t from = i;
        char32_t cp = DecodeUtf8(row, i);
        if (IsInvisible(cp)) {
          invisible.insert(cp);
          continue;
        }
        if (IsOtherSpace(cp)) {
          spaces.insert(cp);
          cp = ' ';
        }
        const int b = UnicodeToCp1250(cp);
        if (b < 0) {
          Error(findings, shown, line,
                "kolumna " + std::to_string(column) + ": znaku „" + std::string(row.substr(from, i - from)) +
                    "” (" + Hex(cp) + ") nie ma w Windows-1250",
                "zamień go na zwykłą literę lub usuń");
          ok = false;
          out += '?';
        } else {
          out += static_cast<char>(b);
        }
      }
      auto codes = [](const std::set<char32_t>& set) {
        std::string list;
        for (char32_t cp : set) list += (list.empty() ? "" : ", ") + Hex(cp);
        return list;
      };
      if (!spaces.empty())
        warn("spacja innego rodzaju niż zwykła (" + codes(spaces) + ", np. twarda spacja z edytora)",
             "liczona jak zwykła spacja");
      if (!invisible.empty()) warn("niewidoczny znak (" + codes(invisible) + ")", "usunięty");
    } else {
      // Windows-1250 has the non-breaking space as a byte of its own.
      if (row.find('\xA0') != std::string_view::npos) {
        std::string plain(row);
        std::replace(plain.begin(), plain.end(), '\xA0', ' ');
        out += plain;
        warn("twarda spacja (0xA0 w Windows-1250)", "liczona jak zwykła spacja");
      } else {
        out.append(row);
      }
    }
    out += "\r\n";
    if (last) break;
    start = end + 1;
    ++line;
  }
  if (convert && ok)
    findings.push_back({Severity::kNote, shown, 0, std::string("zapisany w ") + (utf16 ? utf16 : "UTF-8"),
                        "zamieniony na Windows-1250, jak czyta moduł"});
  return ok;
}

namespace {

std::string Megabytes(std::size_t bytes) { return std::to_string((bytes + 500000) / 1000000) + " MB"; }

// Why a JPEG could not be read, in Polish, from what its header says; the decoder's own words
// follow in the finding.
std::string JpegReason(const JpegHeader& h) {
  if (h.precision > 8) return "JPEG o " + std::to_string(h.precision) + " bitach na barwę";
  if (h.frameMarker >= 0xC9) return "JPEG z kodowaniem arytmetycznym";
  if (h.frameMarker == 0xC3 || h.frameMarker == 0xC7 || h.frameMarker == 0xCB || h.frameMarker == 0xCF)
    return "JPEG bezstratny";
  if (h.frameMarker == 0) return "uszkodzony albo niepełny JPEG";
  return "JPEG, którego nie da się zdekodować";
}

// A file in memory for libsndfile's virtual input and output.
struct MemoryFile {
  std::string bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? MemLength(user) : 0;
  const sf_count_t to = base + offset;
  if (to < 0) return -1;
  f->at = to;
  return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t left = std::max<sf_count_t>(0, MemLength(user) - f->at);
  const sf_count_t n = std::min(count, left);
  if (n > 0) std::memcpy(out, f->bytes.data() + f->at, static_cast<std::size_t>(n));
  f->at += n;
  return n;
}
sf_count_t MemWrite(const void* in, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto end = static_cast<std::size_t>(f->at + count);
  if (end > f->bytes.size()) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->at, in, static_cast<std::size_t>(count));
  f->at += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

bool ConvertRecording(const std::string& shown, const std::string& bytes, std::string& out,
                      std::vector<Finding>& findings) {
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  MemoryFile in{bytes, 0};
  SF_INFO info{};
  SNDFILE* source = sf_open_virtual(&io, SFM_READ, &info, &in);
  if (source == nullptr) {
    Error(findings, shown, 0,
          std::string("to nie jest nagranie, które da się odczytać (") + sf_strerror(nullptr) + ")",
          "nagraj je od nowa jako WAVE, FLAC albo OGG");
    return false;
  }
  const double seconds = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : -1;
  if (info.channels < 1 || info.channels > 2 || info.samplerate < trv::sound::kMinRate ||
      info.samplerate > trv::sound::kMaxRate || seconds < 0 || seconds > CThisScenario::kMaxCueSeconds) {
    sf_close(source);
    Error(
        findings, shown, 0,
        "nagranie trwa " + std::to_string(static_cast<long long>(seconds)) + " s (" +
            std::to_string(info.samplerate) + " Hz, kanałów: " + std::to_string(info.channels) + ")",
        "nagraj słowo krótsze niż " + std::to_string(CThisScenario::kMaxCueSeconds) + " s, mono albo stereo");
    return false;
  }
  MemoryFile wave;
  SF_INFO format{};
  format.samplerate = info.samplerate;
  format.channels = info.channels;
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* target = sf_open_virtual(&io, SFM_WRITE, &format, &wave);
  bool ok = target != nullptr;
  std::vector<short> buffer(static_cast<std::size_t>(4096 * info.channels));
  for (sf_count_t n; ok && (n = sf_readf_short(source, buffer.data(), 4096)) > 0;)
    ok = sf_writef_short(target, buffer.data(), n) == n;
  sf_close(source);
  if (target != nullptr) sf_close(target);
  if (!ok || !trv::sound::CheckWave(wave.bytes.data(), wave.bytes.size())) {
    Error(findings, shown, 0, "nie udało się zamienić nagrania na WAVE", "nagraj je od nowa jako WAVE");
    return false;
  }
  out = std::move(wave.bytes);
  findings.push_back({Severity::kNote, shown, 0, "nagranie " + std::to_string(info.samplerate) + " Hz",
                      "zamienione na WAVE, jak odtwarza moduł"});
  return true;
}

bool ConvertPicture(const std::string& shown, const std::string& bytes, std::string& out,
                    std::vector<Finding>& findings) {
  const JpegHeader header = ReadJpegHeader(bytes.data(), bytes.size());
  const bool jpeg = header.jpeg && bytes.size() > 3 && static_cast<unsigned char>(bytes[2]) == 0xFF;
  // The module's decoder shows 8-bit Huffman-coded grey or colour pictures; any other JPEG (CMYK
  // from a print shop, YCCK, 12-bit, arithmetic coding) is read by Qt and coded again, as is one
  // whose Exif tag turns it: the archive holds upright pixels without a tag.
  const bool decodable = jpeg && JpegDecodableByModule(header);
  const bool turned = jpeg && header.orientation != 1;
  QImage image;
  std::string why;
  QSize original;
  {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    original = reader.size();
    if (original.isValid() && JpegOrientationSwapsSides(header.orientation)) original.transpose();
  }
  const bool large = original.isValid() && std::max(original.width(), original.height()) > kLargestSide;
  if (decodable && !large && !turned && original.isValid()) {
    // Kept as it is, a JPEG over the module's limit would never show: its pixels are few, so the
    // rest is its header.
    if (bytes.size() > static_cast<std::size_t>(RESDATFILE::kMaxPictureBytes)) {
      Error(findings, shown, 0,
            "nagłówek zdjęcia (EXIF i inne metadane) jest za duży: zajmuje " + Megabytes(header.headerBytes) +
                " z " + Megabytes(bytes.size()) + ", a moduł czyta obrazki do 16 MiB",
            "zapisz zdjęcie bez metadanych (np. wyeksportuj je ponownie jako JPEG)");
      return false;
    }
    out = bytes;
    return true;
  }
  if (decodable) {
    try {
      image = DecodeJpeg(bytes.data(), bytes.size(), large ? kScaledSide : 0);
    } catch (const JpegError& e) {
      why = e.what();
    }
  } else {
    image = ReadWithQt(bytes, &why);
  }
  if (image.isNull()) {
    if (jpeg) {
      Error(findings, shown, 0, "nie da się odczytać obrazka: " + JpegReason(header) + " (" + why + ")",
            "zapisz go ponownie jako zwykły JPEG (RGB, 8 bitów) albo PNG");
    } else if (const std::string format = UnreadFormat(shown); !format.empty()) {
      Error(findings, shown, 0, "obrazek w formacie " + format + ", którego trv-pack nie czyta",
            "zapisz go (w telefonie albo programie do zdjęć) jako JPEG lub PNG");
    } else {
      Error(findings, shown, 0,
            "nie da się odczytać obrazka: uszkodzony albo w nieznanym formacie (" + why + ")",
            "zapisz go ponownie jako JPEG, PNG lub BMP");
    }
    return false;
  }
  if (std::max(image.width(), image.height()) > kScaledSide)
    image = image.scaled(kScaledSide, kScaledSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  }
  if (turned)
    findings.push_back({Severity::kNote, shown, 0,
                        "obrócony tak, jak pokazuje go telefon (znacznik EXIF: orientacja " +
                            std::to_string(header.orientation) + ")",
                        "w archiwum leży już prosto"});
  if (jpeg && header.components == 4)
    findings.push_back({Severity::kNote, shown, 0, "zapisany w barwach drukarskich CMYK",
                        "zamieniony na zwykły JPEG, jaki pokazuje moduł"});
  else if (jpeg && !decodable)
    findings.push_back({Severity::kNote, shown, 0, JpegReason(header) + ", którego moduł nie pokaże",
                        "zamieniony na zwykły JPEG"});
  if (large)
    findings.push_back({Severity::kNote, shown, 0,
                        "zmniejszony z " + std::to_string(original.width()) + " x " +
                            std::to_string(original.height()) + " do " + std::to_string(image.width()) +
                            " x " + std::to_string(image.height()) + " pikseli",
                        "okno i tak nie pokaże więcej"});
  try {
    out = EncodeJpeg(image, kJpegQuality, JpegSubsampling::k420);
  } catch (const JpegError& e) {
    Error(findings, shown, 0, std::string("nie da się zapisać obrazka jako JPEG (") + e.what() + ")",
          "zapisz go ponownie jako JPEG");
    return false;
  }
  return true;
}

namespace {

// Copies the file at path into the writer's current entry in pieces.
bool CopyInto(ArchiveFileWriter& writer, const fs::path& path, std::string* why) {
  const int fd = OpenRegularFile(path.string(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = FileErrorText(errno);
    return false;
  }
  std::vector<char> piece(kCopyPiece);
  bool ok = true;
  while (ok) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    // A read interrupted by a signal has failed at nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = SystemErrorText(errno);
      ok = false;
    }
    // Reached with n of 0 at the end of the file, where ok is still true, or after an error, where
    // it is false.
    if (n <= 0) break;
    ok = writer.Write(piece.data(), static_cast<std::size_t>(n), why);
  }
  ::close(fd);
  return ok;
}

}  // namespace

PackResult PackFolder(const std::string& dir, const std::string& archive, const PackOptions& options,
                      const CheckRules& rules, const ArchiveUse& use) {
  PackResult result;
  std::vector<Finding>& findings = result.findings;
  const bool force = options.force, keep = options.keep;
  bool linkOutside = false;
  const std::vector<FolderEntry> entries =
      ListFolder(dir, keep ? archive : std::string(), options.raw, findings, &linkOutside);
  // A file left out is named with the rest of the check's findings; the archive is then not put
  // in place (forced, it is, without the file), and never with a link to outside the folder.
  if (entries.empty() && HasErrors(findings)) return result;  // not a folder, or nothing in it to pack
  std::vector<ArchiveItem> items;
  std::uint64_t indexBytes = 4;
  for (const FolderEntry& e : entries) {
    items.push_back({e.name, {}, TypeByExtension(e.name), 0});
    indexBytes += e.name.size() + kIndexEntryOverhead;
  }
  // The archive's index of every file's name must fit its first bytes; a folder of too many files
  // is said as such, not as a file that could not be written.
  if (indexBytes > static_cast<std::uint64_t>(kArchiveIndexLimit)) {
    const std::uint64_t perFile = (indexBytes - 4) / std::max<std::size_t>(entries.size(), 1);
    Error(findings, dir, 0,
          "za dużo plików: " + std::to_string(entries.size()) + ", a archiwum mieści spis najwyżej " +
              std::to_string(kArchiveIndexLimit) + " bajtów, czyli około " +
              std::to_string((kArchiveIndexLimit - 4) / perFile) + " plików o nazwach tej długości",
          "usuń z folderu pliki, których materiał nie używa, albo skróć ich nazwy");
    return result;
  }
  ArchiveFileWriter writer;
  std::string error;
  if (!writer.Open(archive, items, force, &error)) {
    Error(findings, archive, 0, "nie da się zapisać archiwum (" + error + ")",
          "sprawdź ścieżkę i uprawnienia");
    return result;
  }
  // refused: some file could not be converted as it stands, so no archive is written; the
  // material is still checked unless a material file itself is missing from the scratch archive.
  bool refused = false, materialLost = false;
  // What a refused conversion already said: the material lines with a character Windows-1250
  // lacks and the pictures nobody can read. The check of the scratch archive (which holds '?'
  // for the character and nothing for the picture) would say it again in other words.
  std::set<std::pair<std::string, int>> saidLines;
  std::vector<std::string> saidPictures;
  for (const FolderEntry& e : entries) {
    std::string why;
    bool ok = true;
    if (e.kind == FolderEntry::Kind::kCopy) {
      ok = CopyInto(writer, e.path, &why);
    } else {
      std::string bytes;
      const std::size_t limit =
          e.kind == FolderEntry::Kind::kMaterial ? std::size_t{memistream::kMaxTextBytes} : kMaxPictureFile;
      std::error_code sizeEc;
      const std::uintmax_t fileSize = fs::file_size(e.path, sizeEc);
      if (!sizeEc && fileSize > limit) {
        Error(findings, e.shown, 0,
              "plik ma " + std::to_string(fileSize / 1000000) + " MB, więcej niż " +
                  std::to_string(limit / 1000000) + " MB, które create czyta",
              e.kind == FolderEntry::Kind::kMaterial ? "podziel materiał"
                                                     : "zapisz obrazek mniejszy (np. jako JPEG)");
        refused = true;
        materialLost = materialLost || e.kind == FolderEntry::Kind::kMaterial;
        ok = writer.Write("", 0, &why);
      } else if (errno = 0; !ReadFile(e.path.string(), bytes, limit)) {
        Error(findings, e.shown, 0,
              "nie da się przeczytać pliku (" +
                  (errno != 0 ? FileErrorText(errno) : std::string("zmienił się")) + ")",
              "sprawdź plik");
        refused = true;
        materialLost = materialLost || e.kind == FolderEntry::Kind::kMaterial;
        ok = writer.Write("", 0, &why);
      } else {
        std::string converted;
        const std::size_t before = findings.size();
        const bool good =
            e.kind == FolderEntry::Kind::kMaterial    ? ConvertMaterial(e.shown, bytes, converted, findings)
            : e.kind == FolderEntry::Kind::kRecording ? ConvertRecording(e.shown, bytes, converted, findings)
                                                      : ConvertPicture(e.shown, bytes, converted, findings);
        refused = refused || !good;
        if (!good && e.kind == FolderEntry::Kind::kPicture)
          saidPictures.push_back("„" + Cp1250ToUtf8(e.name) + "”");
        for (std::size_t k = before; k < findings.size(); ++k)
          if (findings[k].line > 0) saidLines.insert({findings[k].file, findings[k].line});
        ok = writer.Write(converted.data(), converted.size(), &why);
      }
    }
    if (!ok || !writer.EndEntry(&why)) {
      Error(findings, e.shown, 0, "nie da się spakować (" + why + ")", "sprawdź plik i miejsce na dysku");
      return result;
    }
  }
  if (materialLost) return result;
  if (!writer.Finish(&error)) {
    Error(findings, archive, 0, "nie da się zapisać archiwum (" + error + ")", "sprawdź miejsce na dysku");
    return result;
  }
  if (!options.raw) {
    RESDATFILE written(writer.TempPath());
    CheckReport report = CheckMaterial(written, rules, options.inspection);
    for (const Finding& f : report.findings) {
      const bool said = saidLines.count({f.file, f.line}) > 0 ||
                        std::any_of(saidPictures.begin(), saidPictures.end(), [&f](const std::string& name) {
                          return f.what.find(name) != std::string::npos;
                        });
      if (!said) findings.push_back(f);
    }
    // The sheet shows what the folder's conversion said beside what the check found.
    report.findings = findings;
    if (use) use(written, report);
  }
  if (!keep || refused || linkOutside || (HasErrors(findings) && !force)) return result;
  if (!writer.Commit(&error)) {
    Error(findings, archive, 0, "nie da się zapisać archiwum (" + error + ")",
          "sprawdź ścieżkę i uprawnienia");
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace trv::pack
