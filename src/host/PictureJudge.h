// PictureJudge: tells which of a few words names the picture on screen, the way a person looks
// at it: each word's picture is taken from the archive and compared with the shown one.
//
// A word's picture is "fot\" + name + ".jpg" as the material names pictures: the word itself, or
// the slot's text before the gap followed by the word (names with a before-text), and either of
// them with its spaces as underscores. Both pictures are shrunk to a small square and compared
// pixel by pixel; the word whose picture differs least wins, and a picture plainly the shown one
// wins at once, so the other words' pictures need not be decoded. The pictures already seen are
// compared first. A word's picture is decoded at the smallest scale that still gives the small
// square.
//
// Each word's picture is decoded once and its small square kept, by entry name, for the judge's
// life (a few kilobytes a picture): a session's later tasks decode nothing for it again.
//
// The archive is opened at construction and kept open; a missing archive makes Pick answer -1.
// Texts are Windows-1250.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RESDATFILE;

namespace trv {

class PictureJudge {
 public:
  explicit PictureJudge(const std::string& archivePath);
  ~PictureJudge();

  // The index in words of the word whose picture is shown, or -1 when shown is empty or no
  // word's picture can be read. slot is the answer slot's caption.
  int Pick(const QImage& shown, const std::vector<std::string>& words, const std::string& slot);
  // How many pictures Pick has decoded so far.
  int Decodes() const { return decodes_; }

 private:
  // The small square of the word's picture, null when it has none that decodes.
  QImage ThumbnailOf(const std::string& word, const std::string& before);
  // The archive entries (name and index) that may hold the word's picture, in the order tried.
  std::vector<std::pair<std::string, int>> EntriesOf(const std::string& word,
                                                     const std::string& before) const;

  std::unique_ptr<RESDATFILE> archive_;
  std::map<std::string, QImage> thumbnails_;  // by entry name; null for one that does not decode
  int decodes_ = 0;
};

}  // namespace trv
