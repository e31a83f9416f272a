#include "window/HelpScreen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/Cp1250.h"
#include "support/KeyTable.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "window/HelpPicture.h"

namespace {

constexpr TColor kPaper{254, 253, 241};

// The body's largest size: the words of the task tiles grow no further either.
constexpr int kBodyMaxSize = 40;
constexpr int kBodyMinSize = 6;
// Continuation lines of a paragraph start under its text, after the step's number.
const std::string kIndent = "    ";

// The paragraphs broken into lines no wider than width in the font (an empty paragraph is an
// empty line); a word wider than width alone keeps a line of its own.
std::vector<std::string> Wrapped(const std::vector<std::string>& paragraphs, const TCanvas& measure,
                                 int width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t from = 0;
    while (from <= paragraph.size()) {
      std::size_t to = paragraph.find(' ', from);
      if (to == std::string::npos) to = paragraph.size();
      const std::string word = paragraph.substr(from, to - from);
      from = to + 1;
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (line.empty() || measure.TextWidth(longer) <= width) {
        line = longer;
      } else {
        lines.push_back(line);
        line = kIndent + word;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The body laid out at one size: its lines, the line each paragraph starts on, and the size of
// the drawings beside the steps.
struct BodyLines {
  std::vector<std::string> lines;
  std::vector<int> firsts;
  int lineHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;
};

// Lines of the body a step's drawing stands beside: it is as tall as that many lines less a
// third of one, and five thirds as wide.
constexpr int kPictureLines = 3;

// Whether the paragraphs fit width and height in font at size, with a column of width / 4 at
// most for the drawings left of the text and gap after it; the lines when they do. Each step
// takes at least kPictureLines lines, with empty lines after its text, so that the drawings stand
// one under another beside their steps.
bool BodyFits(TFont font, int size, const std::vector<std::string>& paragraphs, int width, int height,
              int gap, BodyLines* out) {
  TCanvas measure;
  font.SetSize(size);
  measure.Font() = font;
  BodyLines body;
  body.lineHeight = measure.TextHeight("Ág"_cp);
  body.pictureHeight = kPictureLines * body.lineHeight - body.lineHeight / 3;
  body.pictureWidth = std::min(width / 4, body.pictureHeight * 5 / 3);
  // A few pixels spare: a line's last glyph may reach a little beyond its advance.
  const int textWidth = width - body.pictureWidth - gap - 4;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    body.firsts.push_back(static_cast<int>(body.lines.size()));
    for (std::string& line : Wrapped({paragraphs[i]}, measure, textWidth)) {
      if (measure.TextWidth(line) > textWidth) return false;
      body.lines.push_back(std::move(line));
    }
    if (THelpScreen::PictureOfParagraph(static_cast<int>(i)) >= 0)
      while (static_cast<int>(body.lines.size()) - body.firsts.back() < kPictureLines)
        body.lines.emplace_back();
  }
  if (body.lineHeight * static_cast<int>(body.lines.size()) > height) return false;
  if (out) *out = std::move(body);
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The largest size from start down at which every line in the font fits width and all of
// them height.
int FittingSize(TFont font, const std::vector<std::string>& lines, int start, int width, int height) {
  TCanvas measure;
  for (int size = start; size > 6; --size) {
    font.SetSize(size);
    measure.Font() = font;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure.TextWidth(line));
    if (widest <= width && measure.TextHeight("Ág"_cp) * static_cast<int>(lines.size()) <= height)
      return size;
  }
  return 6;
}

}  // namespace

const std::vector<std::string>& THelpScreen::BodyParagraphs() {
  // The keys' names come from the key table, the window's mapping.
  const auto keys = [](TaskKey key, const char* between = ", ") { return trv::KeyNames(key, between); };
  static const std::vector<std::string> paragraphs = {
      "Jak odpowiedzieć:"_cp,
      trv::Utf8ToCp1250("1. Wskaż słowo, które pasuje do obrazka: " + keys(TaskKey::kUp) + " i " +
                        keys(TaskKey::kDown) + ", " + keys(TaskKey::kSpace) + ", " + keys(TaskKey::kTab) +
                        " albo kliknięcie słowa."),
      trv::Utf8ToCp1250("2. Przenieś je do ramki pod obrazkiem: " + keys(TaskKey::kInsert) +
                        ", przycisk TAK, kliknięcie ramki albo przeciągnięcie słowa do ramki (myszą albo "
                        "palcem na ekranie dotykowym)."),
      trv::Utf8ToCp1250("3. Zatwierdź: " + keys(TaskKey::kReturn) + " albo przycisk GOTOWE."),
      trv::Utf8ToCp1250("Słowo wraca z ramki na swoje miejsce: " + keys(TaskKey::kTakeBack) +
                        ", przycisk NIE, kliknięcie miejsca po słowie albo przeciągnięcie słowa z ramki."),
      "Klawisze działają, gdy w ustawieniach jest włączona klawiatura, kliknięcia i przeciąganie myszą "
      "przy włączonej myszy, przeciąganie palcem przy włączonym ekranie dotykowym."_cp,
      ""_cp,
      "Dla terapeuty:"_cp,
      trv::Utf8ToCp1250("Pauza: " + keys(TaskKey::kPause, " albo ") +
                        ".  Tempo zadania: " + keys(TaskKey::kTempo, " albo ") + "."),
      trv::Utf8ToCp1250("Następne zadanie: " + keys(TaskKey::kSkip) +
                        ".  Pokaz: " + keys(TaskKey::kDemonstration) + " (" + keys(TaskKey::kReturn) +
                        " albo " + keys(TaskKey::kSpace) + " go kończy)."),
      trv::Utf8ToCp1250("Koniec treningu: " + keys(TaskKey::kEscape) + " (drugie " + keys(TaskKey::kEscape) +
                        " zamyka okno od razu)."),
  };
  return paragraphs;
}

const std::vector<std::string>& THelpScreen::CueParagraphs() {
  static const std::vector<std::string> paragraphs = {
      trv::Utf8ToCp1250("Gdy słowo nie przychodzi: przycisk Podpowiedź albo klawisz " +
                        trv::KeyNames(TaskKey::kCue, ", ") +
                        ". Każda prośba daje kolejną podpowiedź: usłyszysz słowo, w ramce pojawi się jego "
                        "następna litera albo zniknie jedno złe słowo."),
  };
  return paragraphs;
}

const std::string& THelpScreen::TherapistCueLine() {
  static const std::string line =
      trv::Utf8ToCp1250("Podpowiedź: " + trv::KeyNames(TaskKey::kCueTherapist, ", ") + ".");
  return line;
}

int THelpScreen::PictureOfParagraph(int paragraph) {
  return paragraph >= 1 && paragraph <= 3 ? paragraph - 1 : -1;
}

THelpScreen::THelpScreen(TComponent* owner) : TPanel(owner) {
  SetBevelOuter(bvNone);
  SetCaption("");
  SetParentColor(false);
  SetColor(kPaper);
  auto label = [this](const char* name) {
    auto* l = new TLabel(this);
    l->SetName(name);
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetTransparent(true);
    l->Font().SetName("Arial");
    return l;
  };
  Title = label("helpTitle");
  Title->SetAlignment(taCenter);
  Title->Font().SetStyle(TFontStyles() << fsBold);
  Title->SetCaption("Pomoc");
  Body = label("helpBody");
  Footer = label("helpFooter");
  Footer->SetAlignment(taCenter);
  Footer->Font().SetStyle(TFontStyles() << fsBold);
  Footer->SetCaption(
      trv::Utf8ToCp1250(trv::KeyNames(TaskKey::kEscape, ", ") + ", " + trv::KeyNames(TaskKey::kHelp, ", ") +
                        " albo kliknięcie: powrót do zadania. Czas reakcji stoi, póki widać pomoc."));
  int i = 0;
  for (THelpPicture::Step step : {THelpPicture::kChoose, THelpPicture::kMove, THelpPicture::kConfirm}) {
    Pictures[i] = new THelpPicture(this, step);
    Pictures[i]->SetName("helpPicture" + std::to_string(i + 1));
    Pictures[i]->SetParent(this);
    ++i;
  }
}

void THelpScreen::Fit(int width, int height) {
  SetBounds(0, 0, width, height);
  const int margin = width / 20;
  const int inner = width - 2 * margin;
  // Where the sizes start: the window's message size (a 32nd of the width, a 24th of the height).
  const int start = std::min(width / 32, height / 24);
  const int titleHeight = height / 8;
  Title->Font().SetSize(FittingSize(Title->Font(), {Title->Caption()}, start * 3 / 2, inner, titleHeight));
  Title->SetBounds(margin, height / 30, inner, titleHeight);
  const int footerHeight = height / 10;
  Footer->Font().SetSize(FittingSize(Footer->Font(), {Footer->Caption()}, start, inner, footerHeight));
  Footer->SetBounds(margin, height - footerHeight - height / 30, inner, footerHeight);
  const int bodyTop = Title->Top() + titleHeight;
  const int bodyHeight = Footer->Top() - bodyTop;
  const int gap = margin / 2;
  // The body as large as fits, wrapped anew at each size: binary search over the sizes.
  BodyLines body;
  int fits = kBodyMinSize;
  int overflows = kBodyMaxSize + 1;
  std::vector<std::string> paragraphs = BodyParagraphs();
  if (cues_) {
    // After the patient's steps, before the therapist's part (the drawings keep their paragraphs).
    const auto therapist = std::find(paragraphs.begin(), paragraphs.end(), ""_cp);
    paragraphs.insert(therapist, CueParagraphs().begin(), CueParagraphs().end());
    paragraphs.back() += "  " + TherapistCueLine();
  }
  while (overflows - fits > 1) {
    const int size = (fits + overflows) / 2;
    if (BodyFits(Body->Font(), size, paragraphs, inner, bodyHeight, gap, nullptr))
      fits = size;
    else
      overflows = size;
  }
  // On a screen too small even for the smallest size the text runs on below, cut, and the
  // drawings, which would stand over the footer, are left out.
  const bool fitted = BodyFits(Body->Font(), fits, paragraphs, inner, bodyHeight, gap, &body);
  if (!fitted) BodyFits(Body->Font(), fits, paragraphs, inner, 1 << 30, gap, &body);
  const int bodyLeft = margin + body.pictureWidth + gap;
  Body->Font().SetSize(fits);
  Body->SetCaption(Joined(body.lines));
  Body->SetBounds(bodyLeft, bodyTop, inner - body.pictureWidth - gap, bodyHeight);
  for (int p = 0; p < static_cast<int>(paragraphs.size()); ++p) {
    const int picture = PictureOfParagraph(p);
    if (picture < 0) continue;
    Pictures[picture]->SetVisible(fitted);
    Pictures[picture]->SetBounds(margin, bodyTop + body.firsts[static_cast<std::size_t>(p)] * body.lineHeight,
                                 body.pictureWidth, body.pictureHeight);
  }
}
