/*
 * Lays out the bar's children from its size at the time, then shows, hides and recolours them on
 * request. Build clears everything, stores its settings and creates clock, loudspeaker, buttons
 * and information rows in that order, since each position depends on what was placed before.
 * ShowFeedback hides the children behind one label, and RestoreControls removes that label and
 * uses each child's Tag to decide what comes back. The element pointers are shared by nearly all
 * methods and are reset whenever the children are destroyed, so a null pointer means the element
 * does not exist.
 */
#include "controlbar/UntControlPanel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "archive/RESDATFILE.h"
#include "controlbar/CaptionFit.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/ControlButton.h"
#include "platform/Cp1250.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace {

constexpr TColor kBarColor{133, 170, 211};
constexpr TColor kInfoColor{131, 168, 209};

// One captioned information row: the control names of its two labels, and the left edge and text
// colour of the value. The row's y and font size are worked out in AddInfoRow.
struct InfoRow {
  const char* captionName;
  const char* valueName;
  int valueLeft;
  TColor valueColor;
};

// Indexed by row - 1 for rows 1 to 6. Row 7, the big level number, has no entry and is built
// separately.
constexpr std::array<InfoRow, 6> kInfoRows = {{
    {"LabelNazwa", "LabelModuleName", 60, clBlue},
    {"LabelCzasMiniony", "LabelTimeExpired", 100, clBlue},
    {"LabelCzasPozostaly", "LabelTimeLeft", 100, clBlue},
    {"LabelPoziomTrudn", "LabelLevel", 136, clBlue},
    {"LabelPoprawne", "LabelCorrect", 136, clGreen},
    {"LabelBledne", "LabelFailed", 136, clRed},
}};

// Does nothing when the sender is not a ControlButton, so the mouse handlers can pass on whatever
// object they receive.
void SetFace(TObject* sender, TColor color) {
  if (ControlButton* b = ControlButton::From(sender)) {
    b->SetColor(color);
    b->Invalidate();
  }
}

}  // namespace

ControlPanel::ControlPanel(TComponent* owner, const std::string& archivePath)
    : ControlPanel(owner, std::make_unique<RESDATFILE>(archivePath)) {}

// Delegates with an empty pointer, so ownArchive_ stays null and nothing here deletes the borrowed
// archive; archive_ is pointed at it afterwards.
ControlPanel::ControlPanel(TComponent* owner, RESDATFILE& archive)
    : ControlPanel(owner, std::unique_ptr<RESDATFILE>()) {
  archive_ = &archive;
}

// archive_ is read from ownArchive_, not from own, which is already moved from. This relies on
// ownArchive_ being declared before archive_ in the class.
ControlPanel::ControlPanel(TComponent* owner, std::unique_ptr<RESDATFILE> own)
    : TPanel(owner), ownArchive_(std::move(own)), archive_(ownArchive_.get()) {
  SetBevelInner(bvRaised);
  SetBevelOuter(bvSpace);
  SetBevelWidth(1);
  SetColor(kBarColor);
  Clear();
}

// The body runs before the members are destroyed, so the clock, which was handed the archive, goes
// while an owned archive still exists.
ControlPanel::~ControlPanel() { Clear(); }

int ControlPanel::SetInfoMode(int mode) {
  if (mode == -1) mode = 1;
  infoMode_ = mode;
  infoOn_ = mode != 0;
  return infoMode_;
}

// The settings are stored before the layout runs because the layout reads them. Clear comes first,
// so handlers, texts and hidden marks set on the old elements are lost and must be set again after
// each Build.
void ControlPanel::Build(int layout, bool speaker, bool clock, int rightShare, bool feedbackBold,
                         bool captionsBold) {
  Clear();
  rightShare_ = std::max(rightShare, 10);
  feedbackBold_ = feedbackBold;
  captionsBold_ = captionsBold;
  if (layout == 10) BuildLayout10(speaker, clock);
}

// Works from the right edge inwards: xRight is the right limit of the free space and moves left
// after each element placed. With W 1000, H 100, rightShare_ 20 and only the clock, a is 200,
// xRight 988, yTop 5 and yBottom 97. yTop is 5 and not 6 because margin_ is a float just below
// 0.06 and the cast truncates.
void ControlPanel::BuildLayout10(bool speaker, bool clock) {
  const int W = Width(), H = Height();
  const double m = margin_;
  const int a = W * rightShare_ / 100;
  int xRight = static_cast<int>(W - m * a);
  const int yTop = static_cast<int>(m * H);
  const int yBottom = static_cast<int>(H - 0.5 * m * H);

  const int n = 1 + (speaker ? 1 : 0) + (clock ? 1 : 0);
  int side = 0;
  // The square's side is limited by the height and by an equal share of the right-hand area. In
  // the example the share is (188 - 24) / 2 = 82, below the height of 92, so side is 82. With
  // neither clock nor loudspeaker, side stays 0 and is not used.
  if (n > 1) side = static_cast<int>(std::min<double>(yBottom - yTop, (xRight - (W - a) - 2 * m * a) / n));

  if (clock) {
    clock_ = new CClock(this, archive_);
    clock_->SetParent(this);
    // The size is set first because the bounds below pass on the clock's own width and height.
    clock_->SetSize(side);
    clock_->SetBounds(xRight - side, yTop, clock_->Width(), clock_->Height());
    // Leaves half a margin before the next element: 988 - 6 - 82 gives 900 in the example.
    xRight = static_cast<int>(xRight - 0.5 * m * a - side);
  }
  if (speaker) {
    speaker_ = new TImage(this);
    speaker_->SetParent(this);
    speaker_->SetStretch(true);
    speaker_->SetBounds(xRight - side, yTop, side, side);
    QImage picture;
    // Any result other than 1 leaves the image element in place with no picture set.
    if (archive_->LoadPicture("std\\_głośnik.bmp"_cp, picture, false) == 1)
      speaker_->Picture().SetImage(picture);
    xRight = static_cast<int>(xRight - 0.5 * m * a - side);
  }

  pGotowe_ = MakeButton("PGotowe", "GOTOWE");
  pTak_ = MakeButton("PTak", "TAK");
  pNie_ = MakeButton("PNie", "NIE");

  // GOTOWE is centred using its width, and TAK is placed from GOTOWE's right edge, so the order
  // matters. With W 1000, GOTOWE is 142 wide at 429, and TAK and NIE are 125 wide at 581.
  pGotowe_->SetWidth(W / 7);
  pGotowe_->SetLeft(W / 2 - pGotowe_->Width() / 2);
  pGotowe_->SetTop(H / 16);
  pTak_->SetLeft(static_cast<int>(0.01 * W + pGotowe_->Left() + pGotowe_->Width()));
  pTak_->SetTop(H / 16);
  pTak_->SetWidth(W / 8);
  pNie_->SetWidth(pTak_->Width());
  pNie_->SetLeft(pTak_->Left());

  const int hButton = static_cast<int>(0.42 * H);
  // All three captions are fitted to the width of TAK and NIE, although GOTOWE is wider.
  FitCaptionFonts({pTak_, pNie_, pGotowe_}, W / 8, hButton);

  // TAK and NIE are stacked and GOTOWE spans both. With H 100 the two are 42 high at tops 6 and
  // 54, so GOTOWE gets 54 + 42 - 6 = 90. Its height reads the final tops and heights of the
  // others, so it must be set last.
  pTak_->SetHeight(hButton);
  pNie_->SetHeight(hButton);
  pTak_->SetTop(H / 16);
  pNie_->SetTop(H / 8 + pTak_->Height());
  pGotowe_->SetTop(H / 16);
  pGotowe_->SetHeight(pNie_->Top() + pNie_->Height() - pTak_->Top());

  if (infoOn_) {
    BuildInfoPanel();
    static const std::array<std::string, 7> captions = {"Moduł:"_cp,
                                                        "Czas pracy:"_cp,
                                                        "Czas do końca:"_cp,
                                                        "Poziom trudności:"_cp,
                                                        "Odp. poprawne:"_cp,
                                                        "Odp. błędne:"_cp,
                                                        ""};
    // All seven rows are made in every mode but 0, because ApplyInfoMode acts only on a complete
    // set and then picks the ones to show.
    for (int row = 1; row <= 7; ++row) AddInfoRow(row, captions[row - 1]);
    ApplyInfoMode(infoMode_);
  }
}

// Parenting to the bar is what lets Clear, SetButtonVisible and the colour methods find the
// button. The last two kinds match by name, so a new name must be known to them as well.
ControlButton* ControlPanel::MakeButton(const std::string& name, const std::string& caption) {
  auto* b = new ControlButton(this);
  b->SetName(name);
  b->SetParent(this);
  b->SetCaption(caption);
  b->Font().SetName("Arial");
  b->SetColor(clLime);
  // The button starts lime, turns yellow while pressed and stays white after release until
  // SetButtonsColor gives it another colour. The handlers capture nothing and work only on the
  // sender.
  b->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) { SetFace(sender, clYellow); };
  b->OnMouseUp = [](TObject* sender, TMouseButton, TShiftState, int, int) { SetFace(sender, clWhite); };
  return b;
}

// Null entries are allowed: they keep their slot with a null font and an empty text, so the sizes
// returned still line up with the buttons.
void ControlPanel::FitCaptionFonts(const std::array<ControlButton*, 3>& buttons, int maxWidth,
                                   int maxHeight) {
  bool any = false;
  for (ControlButton* b : buttons) {
    if (b == nullptr) continue;
    any = true;
    // Size and style are set before the fonts are handed over, so the fitting measures the style
    // that will be drawn.
    b->Font().SetSize(1);
    if (captionsBold_) b->Font().SetStyle(TFontStyles() << fsBold);
  }
  if (!any) return;
  std::array<const TFont*, 3> fonts{};
  std::array<std::string, 3> texts;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] != nullptr) {
      fonts[i] = &buttons[i]->Font();
      // The extra full stop is only measured, never shown, and leaves the real caption a little
      // spare width.
      texts[i] = buttons[i]->Caption() + ".";
    }
  const std::array<int, 3> sizes = trv::GrowTogether(fonts, texts, maxWidth, maxHeight);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] != nullptr) buttons[i]->Font().SetSize(sizes[i]);
}

void ControlPanel::BuildInfoPanel() {
  const int W = Width(), H = Height();
  infoPanel_ = new TPanel(this);
  infoPanel_->SetName("PanelInfo");
  infoPanel_->SetParent(this);
  infoPanel_->SetCaption("");
  infoPanel_->Font().SetName("Arial");
  infoPanel_->SetColor(kInfoColor);
  infoPanel_->SetBounds(8, 8, W / 8, H - 16);
  infoPanel_->SetBevelInner(bvLowered);
  infoPanel_->SetBevelOuter(bvNone);
  infoPanel_->SetBevelWidth(1);
  infoPanel_->Show();
  infoPanel_->BringToFront();
  // Narrow bars give the panel a larger share of their width. A bar of 1024 gets 170, one of 1025
  // gets 146 and one of 1281 gets 160.
  int width = W / 8;
  if (W <= 800)
    width = W / 5;
  else if (W <= 1024)
    width = W / 6;
  else if (W <= 1280)
    width = W / 7;
  infoPanel_->SetWidth(width);
}

// Adds the labels of one row to the information panel, which must exist by then. Position and font
// size follow the height of the bar's parent; without a parent that height counts as 0 and the
// smallest variant is used.
void ControlPanel::AddInfoRow(int row, const std::string& caption) {
  if (infoPanel_ == nullptr || row < 1 || row > 7) return;
  const int P = infoPanel_->Height();
  const int C = ClientHeight();
  const int Z = Parent() != nullptr ? Parent()->Height() : 0;
  int y, s;
  bool bold;
  if (Z <= 600) {
    // The rows are P / 7 + 1 apart, below an offset that grows with the client height. With C 128
    // and P 112, row 3 lands at 2 + 17 * 2 = 36.
    y = C / 64 + (P / 7 + 1) * (row - 1);
    s = 7;
    bold = false;
  } else if (Z <= 768) {
    y = C / 32 + (P / 7 + 1) * (row - 1);
    s = 8;
    bold = false;
  } else {
    y = C / 16 + ((row - 1) * P) / 7;
    s = 8;
    bold = true;
  }

  {
    // A throwaway label measures the real text height at size s, which then shrinks until a line
    // fits into a sixth of the panel or s reaches 0. It is deleted before the row's own labels are
    // made, so it never stays among the panel's children.
    auto* probe = new TLabel(this);
    probe->SetName("LabelTestCzcionki");
    probe->SetParent(infoPanel_);
    probe->SetAutoSize(true);
    probe->SetCaption("Teloruvan - panel kontrolny");
    probe->Font().SetName("Arial");
    probe->Font().SetSize(s);
    while (P / 6 < probe->Height() && s > 0) {
      --s;
      probe->Font().SetSize(s);
    }
    delete probe;
  }

  auto setFont = [&](TLabel* label, int size, bool isBold) {
    label->Font().SetName("Arial");
    label->Font().SetSize(size);
    label->Font().SetStyle(isBold ? TFontStyles() << fsBold : TFontStyles());
  };

  if (row <= 6) {
    const InfoRow& r = kInfoRows[row - 1];
    auto* captionLabel = new TLabel(this);
    captionLabel->SetName(r.captionName);
    captionLabel->SetParent(infoPanel_);
    setFont(captionLabel, s, bold);
    captionLabel->SetAutoSize(true);
    captionLabel->SetCaption(caption);
    captionLabel->SetLeft(8);
    captionLabel->SetTop(y);

    auto* value = new TLabel(this);
    value->SetName(r.valueName);
    value->SetParent(infoPanel_);
    setFont(value, s, bold);
    value->Font().SetColor(r.valueColor);
    value->SetCaption("");
    value->SetAutoSize(false);
    // The value runs from its left edge to 2 pixels short of the panel's right edge: in a panel
    // 146 wide, the first row's value starts at 60 and is 84 wide. With automatic sizing off,
    // later texts leave this band as it is.
    value->SetBounds(r.valueLeft, y, infoPanel_->Width() - r.valueLeft - 2, value->Height());
    // Caption and value sit side by side, so row 4 fills indexes 6 and 7. SetInfoText relies on
    // this order.
    infoLabels_[2 * (row - 1)] = captionLabel;
    infoLabels_[2 * (row - 1) + 1] = value;
  } else {
    auto* number = new TLabel(this);
    number->SetName("LabelLevelNumber");
    number->SetParent(infoPanel_);
    // The level number is four times the row size and bold in every variant, so size 8 gives 32.
    setFont(number, 4 * s, true);
    number->Font().SetColor(clBlue);
    number->SetCaption("");
    number->SetAutoSize(false);
    number->SetAlignment(taCenter);
    number->SetBounds(4, P / 2 - number->Height() / 2, infoPanel_->Width() - 8, number->Height());
    infoLabels_[12] = number;
  }
}

// Acts only when all thirteen labels exist and the mode is 0 to 2; otherwise visibility stays as
// it was. Mode 0 hides them all.
void ControlPanel::ApplyInfoMode(int mode) {
  for (TLabel* label : infoLabels_)
    if (label == nullptr) return;
  if (mode < 0 || mode > 2) return;
  for (int i = 0; i < 12; ++i) infoLabels_[i]->SetVisible(mode == 2);
  infoLabels_[12]->SetVisible(mode == 1);
}

// Deleting a child must remove it from the bar's list, or the loop would not end. The information
// labels go with their panel, so their pointers have to be forgotten too.
void ControlPanel::Clear() {
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  ForgetElements();
}

// Every pointer to an element must be reset here. One left out would dangle after Clear and pass
// the null checks of the other methods.
void ControlPanel::ForgetElements() {
  pTak_ = pNie_ = pGotowe_ = pDobrze_ = pZle_ = pMinalCzas_ = pDalej_ = pNext_ = nullptr;
  speaker_ = nullptr;
  clock_ = nullptr;
  feedbackLabel_ = nullptr;
  noticeLabel_ = nullptr;
  infoPanel_ = nullptr;
  infoLabels_.fill(nullptr);
}

void ControlPanel::DestroyFeedbackLabel() {
  if (feedbackLabel_ == nullptr) return;
  feedbackLabel_->Hide();
  delete feedbackLabel_;
  feedbackLabel_ = nullptr;
}

// Hiding the children leaves their Tag untouched, so RestoreControls can still tell those hidden
// on purpose from those hidden only for the feedback. The old label is deleted first, so two
// feedback captions never exist at once.
void ControlPanel::ShowFeedback(FeedbackKind kind) {
  DestroyFeedbackLabel();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Hide();

  const int W = Width(), H = Height();
  feedbackLabel_ = new TLabel(this);
  feedbackLabel_->Hide();
  feedbackLabel_->SetParent(this);
  // The label's font is made whole first and given to it at once, and it takes its own caption
  // directly: it ends as the sized-to-"PROSZĘ POPRAWIĆ" label given the kind's caption and
  // colour, without laying itself out and repainting at every step.
  TFont font = feedbackLabel_->Font();
  font.SetName("Arial");
  if (feedbackBold_) font.SetStyle(TFontStyles() << fsBold);

  const double m = margin_;
  // Seven margins of 0.06 leave 58 percent: a bar of 1000 by 100 gives a box of 580 by 58.
  const int hMax = static_cast<int>(H - 7 * m * H);
  const int wMax = static_cast<int>(W - 7 * m * W);
  // Font name and measured text are fixed, so box and boldness alone determine the size. Anything
  // else that comes to affect the fit must join the key, because the stored sizes outlive Clear
  // and Build.
  const FeedbackFit key{wMax, hMax, feedbackBold_};
  auto fitted = feedbackSizes_.find(key);
  if (fitted == feedbackSizes_.end())
    fitted = feedbackSizes_.emplace(key, trv::FillingSize(font, "PROSZĘ POPRAWIĆ"_cp, wMax, hMax)).first;
  // Every kind gets the size fitted to the one reference text, so the captions do not change size
  // from one feedback to the next.
  font.SetSize(fitted->second);

  std::string caption = " ";
  bool shows = true;
  switch (kind) {
    case fkDobrze:
      caption = "DOBRZE";
      font.SetColor(clGreen);
      break;
    case fkZle:
      caption = "ŹLE"_cp;
      font.SetColor(clRed);
      break;
    case fkMinalCzas:
      caption = "MINĄŁ CZAS"_cp;
      font.SetColor(clBlack);
      break;
    case fkPoprawic:
      caption = "PROSZĘ POPRAWIĆ"_cp;
      font.SetColor(clBlack);
      break;
    case fkPrawidlowe:
      caption = "PRAWIDŁOWE WYKONANIE"_cp;
      font.SetColor(clBlack);
      break;
    default:  // nothing: the label stays hidden
      shows = false;
      break;
  }
  feedbackLabel_->Font().Assign(font);
  feedbackLabel_->SetAutoSize(true);
  feedbackLabel_->SetCaption(caption);
  // Centring uses the width and height the label took from its font and caption, so it must follow
  // both.
  feedbackLabel_->SetBounds((W - feedbackLabel_->Width()) / 2, (H - feedbackLabel_->Height()) / 2,
                            feedbackLabel_->Width(), feedbackLabel_->Height());
  if (shows) feedbackLabel_->Show();
}

// Works on direct children only, so the information labels keep the visibility ApplyInfoMode gave
// them. The feedback label is destroyed first and is therefore neither shown nor counted; a notice
// is still counted.
int ControlPanel::RestoreControls(bool all) {
  DestroyFeedbackLabel();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child == noticeLabel_) continue;
    if (all) {
      child->Show();
      child->SetTag(0);
    } else if (child->Tag() == 0) {
      child->Show();
    }
  }
  return ControlCount();
}

// Creates the label on first use and keeps it for later texts, refitting the size and position
// each time.
void ControlPanel::ShowNotice(const std::string& text) {
  if (text.empty()) {
    // Deleting a null pointer does nothing, so removing an absent notice is harmless.
    delete noticeLabel_;
    noticeLabel_ = nullptr;
    return;
  }
  if (noticeLabel_ == nullptr) {
    noticeLabel_ = new TLabel(this);
    noticeLabel_->SetName("noticeLabel");
    noticeLabel_->SetParent(this);
    noticeLabel_->SetTransparent(true);
    noticeLabel_->SetAutoSize(true);
    noticeLabel_->Font().SetName("Arial");
    noticeLabel_->Font().SetStyle(TFontStyles() << fsBold);
    noticeLabel_->Font().SetColor(clRed);
  }
  // Right of the answer buttons, where the clock stands when it shows.
  const int W = Width(), H = Height();
  const double m = margin_;
  const int a = W * rightShare_ / 100;
  const int buttonsRight = pTak_ ? pTak_->Left() + pTak_->Width() : W / 2;
  // The notice starts at the right-hand area or one margin past the buttons, whichever is further
  // right. With W 1000, rightShare_ 20 and TAK ending at 706, the candidates are 811 and 765, so
  // it runs from 811 to 988.
  const int left = std::max(static_cast<int>(W - a + m * a), static_cast<int>(buttonsRight + m * W));
  const int right = static_cast<int>(W - m * a);
  const int top = static_cast<int>(m * H);
  const int bottom = static_cast<int>(H - 0.5 * m * H);
  // On one line, or on two split at the blank nearest the middle, whichever is the larger.
  std::string shown = text;
  int size = trv::FillingSize(noticeLabel_->Font(), text, right - left, bottom - top);
  std::size_t blank = text.find(' ');
  // Doubling the position compares distances from the middle without halving an odd length. In "AB
  // CDE FGH", 10 bytes long, the blanks at 2 and 6 score 6 and 2, so the second wins; on a tie the
  // earlier blank stays. The signed casts keep the difference from wrapping.
  for (std::size_t at = blank; at != std::string::npos; at = text.find(' ', at + 1))
    if (std::abs(static_cast<long>(2 * at) - static_cast<long>(text.size())) <
        std::abs(static_cast<long>(2 * blank) - static_cast<long>(text.size())))
      blank = at;
  if (blank != std::string::npos) {
    const std::string first = text.substr(0, blank), second = text.substr(blank + 1);
    // Only the half with more bytes is measured, in half the height, as its size has to serve both
    // lines.
    const std::string& longer = first.size() >= second.size() ? first : second;
    const int twoLines = trv::FillingSize(noticeLabel_->Font(), longer, right - left, (bottom - top) / 2);
    // A tie keeps the text on one line. Otherwise the chosen blank is replaced by the line break.
    if (twoLines > size) {
      size = twoLines;
      shown = first + "\n" + second;
    }
  }
  noticeLabel_->Font().SetSize(size);
  noticeLabel_->SetAlignment(taCenter);
  noticeLabel_->SetCaption(shown);
  noticeLabel_->SetBounds(left + (right - left - noticeLabel_->Width()) / 2,
                          top + (bottom - top - noticeLabel_->Height()) / 2, noticeLabel_->Width(),
                          noticeLabel_->Height());
  noticeLabel_->Show();
}

// Goes through all children without stopping at the first match. The Tag is written along with the
// visibility, so a later RestoreControls(false) respects the choice.
void ControlPanel::SetButtonVisible(const std::string& name, bool visible) {
  for (int i = 0; i < ControlCount(); ++i) {
    ControlButton* b = ControlButton::From(Controls(i));
    if (b == nullptr || b->Name() != name) continue;
    b->SetVisible(visible);
    b->SetTag(visible ? 0 : 1);
  }
}

void ControlPanel::SetAnswerButtonsVisible(bool visible) {
  for (const char* name : {"PTak", "PNie", "PGotowe"}) SetButtonVisible(name, visible);
}

void ControlPanel::HideClock() {
  if (clock_ == nullptr) return;
  clock_->Hide();
  clock_->SetTag(1);
}

// Clears the mark HideClock set, so the clock again returns after feedback.
void ControlPanel::ShowClock() {
  if (clock_ == nullptr) return;
  clock_->Show();
  clock_->SetTag(0);
}

void ControlPanel::SetClockFraction(float fraction) {
  if (clock_ != nullptr) clock_->SetFraction(fraction);
}

void ControlPanel::SetInfoText(int row, const std::string& text) {
  // Rows 1 to 6 map to the value labels at the odd indexes and row 7 to the big number: row 4
  // writes index 7, LabelLevel.
  static constexpr std::array<int, 7> labelOfRow = {1, 3, 5, 7, 9, 11, 12};
  if (row < 1 || row > 7) return;
  if (TLabel* label = infoLabels_[labelOfRow[row - 1]]) label->SetCaption(text);
}

// The handler is stored on the element itself, so it disappears with it at the next Build or
// Clear.
ControlButton* ControlPanel::SetOnClick(int element, TNotifyEvent handler) {
  if (element == beSpeaker) {
    if (speaker_ != nullptr) speaker_->OnClick = std::move(handler);
    return nullptr;
  }
  ControlButton* b = nullptr;
  switch (element) {
    case beDobrze:
      b = pDobrze_;
      break;
    case beZle:
      b = pZle_;
      break;
    case beMinalCzas:
      b = pMinalCzas_;
      break;
    case beDalej:
      b = pDalej_;
      break;
    case beTak:
      b = pTak_;
      break;
    case beNie:
      b = pNie_;
      break;
    case beGotowe:
      b = pGotowe_;
      break;
    case beNext:
      b = pNext_;
      break;
    default:
      return nullptr;
  }
  if (b != nullptr) b->OnClick = std::move(handler);
  return b;
}

// Sets the face colour only until the next press or release, when the mouse handlers replace it.
void ControlPanel::SetButtonsColor(TColor color) {
  for (int i = 0; i < ControlCount(); ++i)
    if (ControlButton* b = ControlButton::From(Controls(i))) b->SetColor(color);
  Repaint();
}

void ControlPanel::SetCaptionColors(TColor color) {
  for (int i = 0; i < ControlCount(); ++i) {
    ControlButton* b = ControlButton::From(Controls(i));
    if (b == nullptr) continue;
    const std::string& n = b->Name();
    TColor c = color;
    if (n == "PTak" || n == "PDobrze")
      c = clGreen;
    else if (n == "PNie" || n == "PZle")
      c = clRed;
    else if (n == "PGotowe" || n == "PMinalCzas" || n == "PDalej" || n == "PNext")
      c = clBlue;
    b->Font().SetColor(c);
  }
  Repaint();
}

void ControlPanel::SetBorderWidth(int width) {
  for (int i = 0; i < ControlCount(); ++i)
    if (ControlButton* b = ControlButton::From(Controls(i))) b->borderWidth = width;
  Repaint();
}

// Elements created later do not take this cursor over, so it has to be set again after a Build.
void ControlPanel::SetControlsCursor(TCursor cursor) {
  SetCursor(cursor);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetCursor(cursor);
}
