/*
 * Writes the HTML page of a checked archive by appending to one string. MakeSheet builds a Sheet,
 * whose constructor sorts the findings by file and line; Make then writes the findings that belong
 * to no printed line, followed by the levels and the sets. List goes through the groups and Item
 * through the parts of one item, each taking its findings from that index. Picture finds the
 * item's entry and decodes it unless the picture map already has it. Strings from the material are
 * turned into display text and then into HTML by Text.
 */
#include "tools/PackSheet.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "archive/ArchiveIndex.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "platform/Jpeg.h"
#include "report/TextTools.h"
#include "scenario/Cthisscenario.h"

namespace trv::pack {

namespace {

constexpr int kPictureSide = kSheetPictureSide;
// The side of the picture's box on the page.
constexpr int kBoxSide = 180;

using report::Html;

std::string Text(const std::string& cp1250) { return Html(DisplayName(cp1250)); }

// Three bytes become four digits of six bits each, and a short last group is filled up with '='.
// The two bytes "Ma" are 4D 61, so v is 4D6100 and the output "TWE=". No bytes give an empty
// string, the value that Picture takes for a picture that cannot be shown.
std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Through unsigned char, because a byte above 127 may be negative as a plain char and would
    // then set bits of its neighbours in v.
    const unsigned a = static_cast<unsigned char>(bytes[i]);
    const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned v = (a << 16) | (b << 8) | c;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// The 180 pixels of .picture must stay equal to kBoxSide, from which Picture computes the image's
// size. The classes error, warning and note are the names that Findings writes. The zero font size
// of .items removes the gaps that line breaks between inline blocks would leave, so .item has to
// set its own size.
const char kStyle[] = R"(
body { font-family: Arial, "Liberation Sans", sans-serif; margin: 16px; color: #111; }
h1 { font-size: 22px; margin: 0 0 8px; }
h2 { font-size: 18px; margin: 20px 0 6px; padding: 4px 8px; background: #7dd2a4; break-after: avoid; }
.findings { margin: 4px 0 12px; padding: 0; list-style: none; font-size: 13px; }
.error { color: #b00000; }
.warning { color: #8a5a00; }
.note { color: #555; }
.items { font-size: 0; }
.item { display: inline-block; vertical-align: top; width: 208px; margin: 0 8px 8px 0; border: 1px solid #999;
        padding: 6px; break-inside: avoid; font-size: 14px; }
.item.bad { border: 2px solid #b00000; }
.no { color: #666; font-size: 12px; }
.picture { width: 180px; height: 180px; display: flex; align-items: center; justify-content: center;
           border: 1px solid #ccc; margin: 4px auto; background: #fefdf1; }
.picture img { max-width: 180px; max-height: 180px; }
.missing { color: #b00000; font-size: 13px; text-align: center; }
.question { text-align: center; font-weight: bold; }
.before { font-style: italic; }
.words { margin: 4px 0; padding: 0; list-style: none; }
.words li { border: 1px solid #ccc; margin: 2px 0; padding: 2px 6px; background: #fefdf1; }
.words li.right { border: 2px solid #179613; font-weight: bold; }
.words li.right::after { content: " ✓"; color: #179613; }
.item .findings { margin: 4px 0 0; font-size: 12px; }
.item .voice { margin: 2px 0 0; font-size: 12px; color: #444; }
@page { size: A4; margin: 12mm; }
@media print { body { margin: 0; } h2 { background: none; border-bottom: 2px solid #000; } }
)";

// Keeps references to the archive and the report, and byLine_ points into the report's findings,
// so both must outlive the Sheet and the findings must not change meanwhile.
class Sheet {
 public:
  Sheet(RESDATFILE& archive, const CheckReport& report, const std::map<int, SheetPicture>& pictures)
      : archive_(archive), report_(report), pictures_(pictures) {
    // rfind from position 0 is a test for a prefix: one entry under the recordings' folder is
    // enough to make the page speak of recordings.
    for (const FILEENTRY& e : archive_.Entries())
      recordings_ = recordings_ || e.name.rfind(kRecordingFolder, 0) == 0;
    if (recordings_) synthetic_ = SyntheticWords(archive_);
    for (const Finding& f : report.findings) byLine_[{f.file, f.line}].push_back(&f);
  }

  std::string Make(const std::string& title) {
    out_ = "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title) +
           "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    out_ += "<h1>" + Html(title) + "</h1>\n";
    std::size_t errors = 0, warnings = 0;
    for (const Finding& f : report_.findings) {
      // A comparison counts as 1 or 0. Notes are in neither sum, though they are listed.
      errors += f.severity == Severity::kError;
      warnings += f.severity == Severity::kWarning;
    }
    out_ += "<p>Błędów: " + std::to_string(errors) + ", uwag: " + std::to_string(warnings) + ".</p>\n";
    // Findings without a place further down are printed at the top, so that none is lost from the
    // page.
    std::vector<const Finding*> general;
    for (const Finding& f : report_.findings)
      if (!ShownBelow(f)) general.push_back(&f);
    Findings(general);
    for (int index = 0; index < 2; ++index) List(index);
    out_ += "</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // Whether the finding stands beside an item or under a group's heading.
  bool ShownBelow(const Finding& f) const {
    // Must agree with List and Item: a line accepted here is left out of the general list, so if
    // they did not print its findings these would vanish from the page.
    for (int index = 0; index < 2; ++index) {
      if (f.file != Cp1250ToUtf8(MaterialFileName(index)) || f.line == 0) continue;
      const CheckedMaterial& m = report_.material;
      if (std::find(m.groupLines[index].begin(), m.groupLines[index].end(), f.line) !=
          m.groupLines[index].end())
        return true;
      for (const std::vector<int>& lines : m.itemLines[index])
        if (std::find(lines.begin(), lines.end(), f.line) != lines.end()) return true;
    }
    return false;
  }

  void Findings(const std::vector<const Finding*>& findings) {
    // Without findings there is no list element at all, so callers need not test for it.
    if (findings.empty()) return;
    out_ += "<ul class=\"findings\">\n";
    for (const Finding* f : findings) {
      const char* kind = f->severity == Severity::kError     ? "error"
                         : f->severity == Severity::kWarning ? "warning"
                                                             : "note";
      out_ += std::string("<li class=\"") + kind + "\">" + Html(FormatFinding(*f)) + "</li>\n";
    }
    out_ += "</ul>\n";
  }

  void List(int index) {
    const CheckedMaterial& m = report_.material;
    const std::string file = Cp1250ToUtf8(MaterialFileName(index));
    // groupLines, groupTitles and itemLines run parallel to lists, with the same indices g and i;
    // a group without its line or title would be read out of range. Groups are counted from 1 on
    // the page.
    for (std::size_t g = 0; g < m.lists[index].size(); ++g) {
      const std::string name = (index == 0 ? "Poziom " : "Zestaw ") + std::to_string(g + 1);
      out_ += "<h2>" + name + " <span class=\"no\">(" + Html(file) + ", wiersz " +
              std::to_string(m.groupLines[index][g]) + ": " + Text(m.groupTitles[index][g]) +
              ")</span></h2>\n";
      Findings(At(file, m.groupLines[index][g]));
      out_ += "<div class=\"items\">\n";
      const auto& group = m.lists[index][g];
      for (int i = 0; i < group.Count(); ++i)
        Item(file, m.itemLines[index][g][static_cast<std::size_t>(i)], i,
             group.m_vItems[static_cast<std::size_t>(i)]);
      out_ += "</div>\n";
    }
  }

  std::vector<const Finding*> At(const std::string& file, int line) const {
    // find rather than the index operator, which would add an empty entry for a line without
    // findings and cannot be used in a const method.
    const auto it = byLine_.find({file, line});
    return it == byLine_.end() ? std::vector<const Finding*>() : it->second;
  }

  void Item(const std::string& file, int line, int i, const CCwZirwantelos& item) {
    const std::vector<const Finding*> findings = At(file, line);
    // An error alone gives the item its red frame; warnings and notes are just listed under it.
    bool bad = false;
    for (const Finding* f : findings) bad = bad || f->severity == Severity::kError;
    out_ += std::string("<div class=\"item") + (bad ? " bad" : "") + "\">\n";
    out_ += "<div class=\"no\">" + std::to_string(i + 1) + ". (wiersz " + std::to_string(line) + ")</div>\n";
    out_ += "<div class=\"question\">" + Text(item.m_sQuestion) + "</div>\n";
    out_ += "<div class=\"picture\">" + Picture(item) + "</div>\n";
    if (!item.m_sBefore.empty()) out_ += "<div class=\"before\">" + Text(item.m_sBefore) + " …</div>\n";
    out_ += "<ul class=\"words\">\n";
    // The right word is known by its text, so if it stands twice among the words both are marked.
    for (const std::string& word : item.m_vsWord)
      out_ += std::string("<li") + (word == item.m_sName ? " class=\"right\"" : "") + ">" +
              (word.empty() ? "&nbsp;" : Text(word)) + "</li>\n";
    // An item with fewer than four words is filled up with blank boxes: two words give two blanks.
    for (std::size_t k = item.m_vsWord.size(); k < 4; ++k) out_ += "<li>&nbsp;</li>\n";
    out_ += "</ul>\n";
    // The word's recording, once the material has recordings (one missing is a finding below).
    if (recordings_ && archive_.Find(CThisScenario::RecordingEntry(item.m_sName)) >= 0)
      out_ += std::string("<div class=\"voice\">nagranie: ") +
              (synthetic_.count(item.m_sName) != 0 ? "syntetyczne (espeak-ng)" : "własne") + "</div>\n";
    Findings(findings);
    out_ += "</div>\n";
  }

  std::string Picture(const CCwZirwantelos& item) {
    int at = archive_.Find(item.m_sPicture);
    // The second name is tried when the first has no entry. If both are absent, the message gives
    // the first one.
    if (at < 0) at = archive_.Find(item.m_sPicture2);
    if (at < 0) return "<div class=\"missing\">brak obrazka<br>" + Text(item.m_sPicture) + "</div>";
    // Keyed by the entry's index, so items that share a picture decode it once. emplace leaves an
    // existing value alone, and a picture the caller passed in with empty base64 is reported as
    // damaged without another attempt.
    auto [known, fresh] = pictures_.emplace(at, SheetPicture{});
    if (fresh) {
      QImage image;
      try {
        // The wanted side lets the decoder produce a reduced picture instead of the full one,
        // which saves time and memory with large photographs.
        archive_.LoadJpg(at, image, kPictureSide);
        known->second = MakeSheetPicture(image);
      } catch (const JpegError&) {
        // A broken picture costs its own place on the page and the rest is still written. The
        // empty value stays in the map for later items with the same entry.
        known->second = {};
      }
    }
    const SheetPicture& p = known->second;
    if (p.base64.empty())
      return "<div class=\"missing\">obrazek uszkodzony<br>" + Text(item.m_sPicture) + "</div>";
    // As the window fits it into its square: the largest size of its shape, enlarged if need be.
    const double scale = static_cast<double>(kBoxSide) / std::max(p.width, p.height);
    // The longer side becomes 180 and the other follows: 345 x 230 is shown at 180 x 120. The
    // lower bound of 1 is for very thin pictures, as 400 x 1 would round to a height of 0.
    const int w = std::max(1, static_cast<int>(std::lround(p.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(p.height * scale)));
    return "<img alt=\"" + Text(item.m_sName) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" src=\"data:image/jpeg;base64," + p.base64 + "\">";
  }

  RESDATFILE& archive_;
  bool recordings_ = false;
  std::set<std::string> synthetic_;
  const CheckReport& report_;
  // Findings by file name in UTF-8 and line, those of one line in the report's order.
  std::map<std::pair<std::string, int>, std::vector<const Finding*>> byLine_;
  // A copy of the caller's map, since Picture adds what it decodes.
  std::map<int, SheetPicture> pictures_;
  std::string out_;
};

}  // namespace

SheetPicture MakeSheetPicture(const QImage& decoded) {
  // A picture decoded for kPictureSide is at most 8/5 of it (the decoder's scales are eighths)
  // and is kept as it is: the page shows it smaller anyway.
  QImage image = decoded;
  // The limit is 345 * 8 / 5 = 552 pixels. A picture of 1035 x 690 is over it and becomes 345 x
  // 230, while one of 552 x 400 is coded at its own size.
  if (std::max(image.width(), image.height()) > kPictureSide * 8 / 5)
    image = image.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  try {
    // Width and height are those of the coded image, after any scaling; Picture needs them for the
    // shape.
    return {Base64(EncodeJpeg(image, 85, JpegSubsampling::k420)), image.width(), image.height()};
  } catch (const JpegError&) {
    return {};
  }
}

// The keys of pictures must be entry indices of this same archive, as Find returns them; with
// others, items would show the wrong pictures.
std::string MakeSheet(RESDATFILE& archive, const CheckReport& report, const std::string& title,
                      const std::map<int, SheetPicture>& pictures) {
  return Sheet(archive, report, pictures).Make(title);
}

}  // namespace trv::pack
