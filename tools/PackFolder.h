// A folder as trv-pack create packs it: which file becomes which archive entry, and how the files
// a therapist writes become what the module reads.
//
// Every regular file under the folder becomes an entry named by its path relative to the folder
// (folders separated by backslashes, the name in Windows-1250), except a README.txt at the top.
// Three kinds of files are converted on the way in:
//   - the two material files (found whatever their letter case) are Windows-1250 text with CR LF
//     line ends; text in UTF-8 or UTF-16 (with its byte order mark) is converted, and a character
//     that Windows-1250 lacks is refused with its line and column. Other spaces than the plain
//     one count as spaces, invisible characters are dropped and decomposed letters composed,
//     each repair a warning on its line;
//   - the pictures under fot\ are JPEG files named .jpg: a PNG, a BMP, a WebP or any other picture
//     Qt reads is converted to JPEG at quality 90 (transparency over white), a .jpeg is renamed, a
//     picture whose longer side is over kLargestSide pixels is scaled down to kScaledSide, and a
//     JPEG that its Exif tag turns or that the module cannot decode (CMYK, 12-bit, arithmetic
//     coding) is coded again, upright and without the tag;
//   - the words' recordings under glos\ given as FLAC or OGG (.flac, .ogg, .oga) become WAVE
//     files (16-bit PCM, the recording's rate and channels) named .wav, read through libsndfile;
//     one longer than the module plays as a cue, or that libsndfile cannot read, is refused.
// Every other file is copied as it is, in pieces, so that only one picture or material file is
// held at a time whatever the folder's size.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/PackCheck.h"

namespace trv::pack {

// A picture this much larger than the window shows it (at most trunc(0.45 x 2160) = 972 pixels on
// a 3840 x 2160 screen) is scaled down when packed, to a size that still fills that square.
inline constexpr int kLargestSide = 2048;
inline constexpr int kScaledSide = 1024;
inline constexpr int kJpegQuality = 90;

struct FolderEntry {
  enum class Kind { kCopy, kMaterial, kPicture, kRecording };
  std::string name;  // the entry's name, Windows-1250
  std::filesystem::path path;
  std::string shown;  // the path relative to the folder, UTF-8, for messages
  Kind kind = Kind::kCopy;
};

// The entries that the folder dir gives, sorted by name; a file at skip (the archive being
// written) is left out. With raw every file is an entry copied as it is. Files that cannot be packed (not
// regular files, names Windows-1250 cannot hold, two that differ only in letter case or become the same
// picture, the second of which is left out, links to files outside dir) are reported as errors in
// findings; *linkOutside, when given, is set for such a link. Names are taken in Unicode's composed
// form (NFC), as a Mac's decomposed "ż" is shown.
std::vector<FolderEntry> ListFolder(const std::string& dir, const std::string& skip, bool raw,
                                    std::vector<Finding>& findings, bool* linkOutside = nullptr);

// The Windows-1250 material text of the bytes of file (shown, for findings); false when a
// character is refused (every one is reported).
bool ConvertMaterial(const std::string& shown, const std::string& bytes, std::string& out,
                     std::vector<Finding>& findings);

// The WAVE of a FLAC or OGG recording's bytes; false (with an error in findings) when it is no
// recording libsndfile reads or is not one the module would play as a cue.
bool ConvertRecording(const std::string& shown, const std::string& bytes, std::string& out,
                      std::vector<Finding>& findings);

// The JPEG of the picture bytes; false (with an error in findings) when they are no picture Qt
// or the JPEG decoder reads. A picture already a JPEG of a size within kLargestSide is kept as
// it is.
bool ConvertPicture(const std::string& shown, const std::string& bytes, std::string& out,
                    std::vector<Finding>& findings);

struct PackResult {
  bool written = false;           // the archive is in place
  std::vector<Finding> findings;  // of the folder, the conversions and the check of the archive
};

// Packs dir into archive: lists and converts as above, writes the archive one entry at a time,
// checks it with rules, and puts it in place unless something could not be packed, or the
// check found errors and force is not set (force also replaces a read-only archive). With
// keep false the archive is checked and then removed (trv-pack check and sheet of a folder);
// use, when given, sees the written archive and its check before that. Failures of the file
// system become error findings too. A file that cannot be converted (a character Windows-1250
// lacks, a picture nobody can read) does not stop the check of the rest: the archive is checked
// with '?' for the character and an empty picture, and what the conversion already said is not
// said again; it is never put in place, even with force. use's report holds every finding of
// the folder, the conversion's and the check's.
using ArchiveUse = std::function<void(RESDATFILE& archive, const CheckReport& report)>;
// With raw every file is copied as it is and nothing is checked.
struct PackOptions {
  bool force = false;
  bool keep = true;
  bool raw = false;
  Inspection inspection;  // shared with the check of the written archive (its known stays empty)
};
PackResult PackFolder(const std::string& dir, const std::string& archive, const PackOptions& options,
                      const CheckRules& rules, const ArchiveUse& use = {});

}  // namespace trv::pack
