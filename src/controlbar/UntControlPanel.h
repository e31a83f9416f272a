// ControlPanel: the control bar along the bottom of the exercise window. It carries the
// patient's buttons "TAK", "NIE" and "GOTOWE", the clock of the reaction time left, and the
// information panel (the running figures of the training, or one big level number); while the
// window gives feedback it hides all of that behind one large caption ("DOBRZE", "ŹLE", ...).
//
// The bar decides nothing: the exercise window builds it, tells it what to show and receives
// the button clicks through the handlers it installs with SetOnClick. Build lays out layout 10,
// the only one this module uses; the layout keeps the proportions of the size the bar had when
// Build ran.
//
// Ownership: the bar owns its archive reader when it opened one (at construction on the path
// given, kept open for the bar's life), or borrows the one it was given and every element it makes; each
// element is a child of the bar (the information rows are children of the information panel) and is destroyed
// by Clear, by the next Build and with the bar. The element accessors below return null when the current
// layout has no such element; a pointer they return is valid until the next Build, Clear or ShowFeedback (the
// feedback label) or the bar's destruction.
//
// Hidden mark: every child's Tag is 0, or 1 when SetButtonVisible or HideClock hid it; such a
// child stays hidden when RestoreControls runs with all false.
//
// Texts (captions, names, info texts) are Windows-1250 bytes.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "task/FeedbackKind.h"
#include "ui/Panel.h"

class CClock;
class ControlButton;
class RESDATFILE;
class TImage;
class TLabel;

// The element numbers SetOnClick takes. The bar's interface has them all; this module's window
// installs handlers on beTak, beNie and beGotowe only (layout 10 makes no DOBRZE, ŹLE, MINĄŁ
// CZAS, DALEJ or NEXT buttons and the window asks for no loudspeaker), so the others stay unused
// here.
enum BarElement {
  beDobrze = 0,
  beZle = 1,
  beMinalCzas = 2,
  beSpeaker = 3,
  beDalej = 4,
  beTak = 5,
  beNie = 6,
  beGotowe = 7,
  beNext = 8,
};

class ControlPanel : public TPanel {
 public:
  static constexpr int kInfoLabels = 13;

  // Opens the archive at archivePath (a file-system path); an archive that cannot be opened
  // only leaves the clock blank. The bar starts empty, in information mode 1.
  ControlPanel(TComponent* owner, const std::string& archivePath);
  // Reads from an archive that is open already (the window's): it is not owned and must outlive
  // the bar. An archive file deleted or renamed since it was opened reads on, where opening it
  // again by its path would fail.
  ControlPanel(TComponent* owner, RESDATFILE& archive);
  ~ControlPanel() override;

  const char* ClassName() const override { return "ControlPanel"; }

  // 0 no information panel, 1 only the big level number, 2 the six captioned rows; -1 counts as
  // 1. Takes effect at the next Build. Returns the mode stored.
  int SetInfoMode(int mode);
  // Clears the bar and lays out the layout for its current size: the clock in the right-hand
  // corner when clock is true (the loudspeaker picture to its left when speaker is), the three
  // buttons, and the information panel unless the mode is 0. rightShare is the percentage of the
  // width that makes the right-hand area, at least 10. Layout numbers other than 10 leave the
  // bar empty.
  void Build(int layout, bool speaker, bool clock, int rightShare, bool feedbackBold, bool captionsBold);
  // Destroys every element, the last child first.
  void Clear();
  // Hides every element and shows the caption of kind (FeedbackKind) centred in the bar, in the
  // size at which "PROSZĘ POPRAWIĆ" fills 58 percent of the bar's width or height. fkNone, or a
  // kind outside the table, leaves nothing visible.
  void ShowFeedback(FeedbackKind kind);
  // Takes the feedback caption away and shows the elements again: all of them (clearing their
  // hidden marks) when all is true, else only those without the hidden mark. Returns the
  // number of children.
  int RestoreControls(bool all);
  // Shows or hides every button whose name is name exactly (letter case counts), marking it
  // hidden when hidden.
  void SetButtonVisible(const std::string& name, bool visible);
  // SetButtonVisible for each of the patient's answer buttons, PTak, PNie and PGotowe.
  void SetAnswerButtonsVisible(bool visible);
  // A notice in red right of the answer buttons (in the clock's place), which leaves the
  // buttons where they are; empty text removes it. Feedback hides it with the rest; restoring
  // the controls does not bring it back.
  void ShowNotice(const std::string& text);
  TLabel* NoticeLabel() const { return noticeLabel_; }
  void HideClock();
  void ShowClock();
  void SetClockFraction(float fraction);
  // Row 1 module, 2 working time, 3 time to the end, 4 level, 5 correct, 6 wrong answers,
  // 7 the big level number. Any other row, or no information panel: nothing.
  void SetInfoText(int row, const std::string& text);
  // Installs handler (which carries its receiver) as the click handler of element (BarElement)
  // and returns that button. The loudspeaker picture gets the handler but null is returned; an
  // element the layout did not make, or a number outside 0 to 8, gets nothing and gives null.
  ControlButton* SetOnClick(int element, TNotifyEvent handler);
  void SetButtonsColor(TColor color);
  // Each button's caption colour by its name: PTak and PDobrze green, PNie and PZle red,
  // PGotowe, PMinalCzas, PDalej and PNext blue, any other name color.
  void SetCaptionColors(TColor color);
  void SetBorderWidth(int width);
  // The bar's cursor and that of each of its direct children.
  void SetControlsCursor(TCursor cursor);

  // What Build stored and made.
  int InfoMode() const { return infoMode_; }
  bool InfoOn() const { return infoOn_; }
  int RightShare() const { return rightShare_; }
  bool FeedbackBold() const { return feedbackBold_; }
  bool CaptionsBold() const { return captionsBold_; }
  float Margin() const { return margin_; }
  RESDATFILE& Archive() { return *archive_; }
  ControlButton* PTak() const { return pTak_; }
  ControlButton* PNie() const { return pNie_; }
  ControlButton* PGotowe() const { return pGotowe_; }
  CClock* Clock() const { return clock_; }
  TImage* Speaker() const { return speaker_; }
  TLabel* FeedbackLabel() const { return feedbackLabel_; }
  TPanel* PanelInfo() const { return infoPanel_; }
  // Information label i in the order LabelNazwa, LabelModuleName, LabelCzasMiniony,
  // LabelTimeExpired, LabelCzasPozostaly, LabelTimeLeft, LabelPoziomTrudn, LabelLevel,
  // LabelPoprawne, LabelCorrect, LabelBledne, LabelFailed, LabelLevelNumber; null outside
  // 0 to 12 or when there is none.
  TLabel* InfoLabel(int i) const { return i >= 0 && i < kInfoLabels ? infoLabels_[i] : nullptr; }

 private:
  ControlPanel(TComponent* owner, std::unique_ptr<RESDATFILE> own);
  void BuildLayout10(bool speaker, bool clock);
  void FitCaptionFonts(const std::array<ControlButton*, 3>& buttons, int maxWidth, int maxHeight);
  void BuildInfoPanel();
  void AddInfoRow(int row, const std::string& caption);
  void ApplyInfoMode(int mode);
  ControlButton* MakeButton(const std::string& name, const std::string& caption);
  void DestroyFeedbackLabel();

  // The feedback caption's size for a box and a style, once fitted.
  struct FeedbackFit {
    int maxWidth, maxHeight;
    bool bold;
    auto operator<=>(const FeedbackFit&) const = default;
  };
  std::map<FeedbackFit, int> feedbackSizes_;
  void ForgetElements();

  bool feedbackBold_ = false;
  bool captionsBold_ = false;
  float margin_ = 0.06f;
  std::unique_ptr<RESDATFILE> ownArchive_;  // null when the archive is borrowed
  RESDATFILE* archive_ = nullptr;
  ControlButton* pTak_ = nullptr;
  ControlButton* pNie_ = nullptr;
  ControlButton* pGotowe_ = nullptr;
  ControlButton* pDobrze_ = nullptr;
  ControlButton* pZle_ = nullptr;
  ControlButton* pMinalCzas_ = nullptr;
  ControlButton* pDalej_ = nullptr;
  ControlButton* pNext_ = nullptr;
  TImage* speaker_ = nullptr;
  CClock* clock_ = nullptr;
  TLabel* feedbackLabel_ = nullptr;
  TLabel* noticeLabel_ = nullptr;
  int rightShare_ = 10;
  bool infoOn_ = true;
  TPanel* infoPanel_ = nullptr;
  std::array<TLabel*, kInfoLabels> infoLabels_{};
  int infoMode_ = 1;
};
