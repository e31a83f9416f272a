/*
 * Turns short tables of captions, ranges and starting values into the controls of a settings form,
 * then keeps those controls consistent through click and focus handlers. The Build methods go
 * through the small Make helpers and keep the results in members, and the handlers find their
 * controls by comparing the sender with those members. The up-downs hold the threshold values:
 * positions are read, passed through functions in trv and written back by ShowThresholds. A target
 * panel needs its final size and colour before its groups are built, and PrefixNames reaches only
 * controls that already exist.
 */
#include "settings/Cbasepanelcont.h"

#include <cstring>

#include "platform/Cp1250.h"
#include "settings/Thresholds.h"
#include "settings/ValueCheck.h"
#include "support/Text.h"
#include "ui/MessageBoxes.h"
#include "ui/Screen.h"

namespace {

constexpr int kUpDownWidth = 17;
constexpr int kUpDownHeight = 24;
constexpr int kComboWidth = 80;
constexpr int kComboHeight = 24;

// Centred on X: top = X's top + (X's height - own height) / 2.
int CentredOn(const TControl* x, int ownHeight) { return x->Top() + (x->Height() - ownHeight) / 2; }

void SetHints(std::initializer_list<TControl*> controls, const std::string& hint) {
  for (TControl* c : controls) c->SetHint(hint);
}

}  // namespace

// ChooseFontSize can be called this early because it reads only the global Screen and none of the
// members still to be set.
CBasePanelCont::CBasePanelCont(TComponent* owner, bool levelOptional, bool trainingTimeOptional,
                               bool reactionTimeOptional, bool correctionsOptional)
    : TForm(nullptr),
      fontSize(ChooseFontSize()),
      LevelOptional(levelOptional),
      TrainingTimeOptional(trainingTimeOptional),
      ReactionTimeOptional(reactionTimeOptional),
      CorrectionsOptional(correctionsOptional) {}

CBasePanelCont::~CBasePanelCont() = default;

// Font sizes are in points, while the layout is in fixed pixels: 9 points at 96 pixels per inch
// are 12 pixels, and 7 points at 120 are just under 12.
int CBasePanelCont::ChooseFontSize() const { return Screen->PixelsPerInch() <= 96 ? 9 : 7; }

// The title is made after the shape so that it lies on top of it; a caller that adds more shapes
// has to bring the title forward again.
TPanel* CBasePanelCont::MakeGroup(TPanel* target, TComponent* owner, TColor groupColor, int left, int top,
                                  int width, int height, const std::string& title, TShape*& shape,
                                  TLabel*& titleLabel) {
  auto* group = new TPanel(owner);
  group->SetParent(target);
  group->SetBounds(left, top, width, height);
  group->SetBevelOuter(bvNone);
  group->SetBevelInner(bvNone);
  group->SetColor(target->Color());

  shape = new TShape(owner);
  shape->SetParent(group);
  shape->SetBounds(0, 0, width, height);
  shape->Brush().SetColor(groupColor);

  titleLabel = new TLabel(owner);
  titleLabel->SetParent(group);
  titleLabel->SetTransparent(true);
  titleLabel->Font().SetStyle(TFontStyles() << fsUnderline);
  titleLabel->SetCaption(title);
  // Caption and underline are set first because the label's own width decides the centring: a
  // title 120 pixels wide in a group of 200 starts at 40.
  titleLabel->SetBounds((width - titleLabel->Width()) / 2, 2, titleLabel->Width(), titleLabel->Height());
  return group;
}

TCheckBox* CBasePanelCont::MakeCheckBox(TWinControl* parent, TComponent* owner, TColor color,
                                        const std::string& name, const std::string& caption, int left,
                                        int top, int width, bool checked) {
  auto* box = new TCheckBox(owner);
  box->SetName(name);
  box->SetParent(parent);
  box->SetCaption(caption);
  box->SetBounds(left, top, width, box->Height());
  box->SetColor(color);
  // Callers attach OnClick after this method returns, so setting the starting state cannot run a
  // handler that needs controls not made yet.
  box->SetChecked(checked);
  return box;
}

TLabel* CBasePanelCont::MakeLabel(TWinControl* parent, TComponent* owner, const std::string& caption,
                                  int left, int top) {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

TComboBox* CBasePanelCont::MakeComboBox(TWinControl* parent, TComponent* owner, const std::string& name,
                                        const std::vector<std::string>& items, int itemIndex, int left,
                                        int top) {
  auto* box = new TComboBox(owner);
  box->SetName(name);
  box->SetParent(parent);
  box->SetStyle(csDropDownList);
  box->SetColor(clInfoBk);
  // fontSize is read now, so a later change to it does not reach this box.
  box->Font().SetSize(fontSize);
  box->SetBounds(left, top, kComboWidth, kComboHeight);
  for (const std::string& item : items) box->Items().Add(item);
  // The index counts from 0 and selects one of the items, so they have to be added first.
  box->SetItemIndex(itemIndex);
  return box;
}

void CBasePanelCont::MakeValuePair(TWinControl* parent, TComponent* owner, const std::string& editName,
                                   const std::string& upDownName, int editLeft, int upDownLeft, int width,
                                   int min, int max, int position, TEdit*& edit, TUpDown*& upDown) {
  edit = new TEdit(owner);
  edit->SetName(editName);
  edit->SetParent(parent);
  edit->SetColor(clInfoBk);
  edit->SetCtl3D(false);
  edit->SetBounds(editLeft, 0, width, edit->Height());
  // Both handlers capture this, so the form has to exist for as long as the edit can gain or lose
  // the focus.
  edit->OnEnter = [this](TObject* sender) { ValueEditEnter(sender); };
  edit->OnExit = [this](TObject* sender) { ValueEditExit(sender); };

  upDown = new TUpDown(owner);
  upDown->SetName(upDownName);
  upDown->SetParent(parent);
  // The range comes before the position, which has to lie within it. The edit is bound after both,
  // so that it shows the starting value; BuildThresholdsGroup reads the edits' text right after
  // this method and relies on that.
  upDown->SetMin(min);
  upDown->SetMax(max);
  upDown->SetIncrement(1);
  upDown->SetPosition(position);
  upDown->SetAssociate(edit);
  upDown->SetBounds(upDownLeft, 0, kUpDownWidth, kUpDownHeight);
}

void CBasePanelCont::BuildBasicGroup(TPanel* target, TComponent* owner, TColor groupColor, int height,
                                     int pitch) {
  constexpr int kRows = 6;
  constexpr int width = 200;
  // With the defaults, h is 7.1 * 25 = 177 and p is 177 / 7.3 = 24, both truncated. The value rows
  // then start at 24 * k + 5, which is 29, 53, 77 and 101, and the two combo box rows follow at
  // 126 and 150.
  const int h = height == -1 ? static_cast<int>((kRows + 1.1) * 25) : height;
  const int p = pitch == -1 ? static_cast<int>(h / (kRows + 1.3)) : pitch;

  BasicGroup = MakeGroup(target, owner, groupColor, 15, 15, width, h, "Ustawienia podstawowe", BasicShapes[0],
                         BasicTitle);
  // The third frame has an outline in the group colour and hides the inner edges of the other two:
  // at h = 177 it spans 35 to 167, over the first frame's lower edge near 70 and the second's
  // upper edge at 107.
  const struct {
    int left, top, width, height;
    bool groupOutline;
  } frames[] = {
      {0, 0, width, 70, false}, {0, h - 70, width, 70, false}, {1, h / 5, width - 2, h * 3 / 4, true}};
  for (int i = 0; i < 3; ++i) {
    auto* shape = new TShape(owner);
    shape->SetParent(BasicGroup);
    shape->SetBounds(frames[i].left, frames[i].top, frames[i].width, frames[i].height);
    shape->Brush().SetColor(groupColor);
    if (frames[i].groupOutline) shape->Pen().SetColor(groupColor);
    BasicShapes[i + 1] = shape;
  }
  // The frames were made after the title and would otherwise cover it.
  BasicTitle->BringToFront();

  // Across the 200 pixels the check box takes 16 to 149, the edit 153 to 178 and the up-down 178
  // to 195, so they do not overlap.
  const int rowLeft = width / 12;
  const int checkWidth = width * 4 / 6;
  const int upDownLeft = width - 22;
  const int editLeft = width - 47;
  // The last four fields are addresses of the form's members, through which the loop hands the new
  // controls back. optional only chooses between check box and label; checked also decides whether
  // the edit starts enabled, so the reaction time starts switched off.
  const struct {
    const char* suffix;
    std::string caption;
    bool optional;
    bool checked;
    int min, max, position;
    std::string hint;
    TCheckBox** check;
    TLabel** label;
    TEdit** edit;
    TUpDown** upDown;
  } rows[] = {
      {"Poziom", "Poziom trudności"_cp, LevelOptional, true, 1, 100, 1, "Początkowy poziom trudności."_cp,
       &CkPoziom, &LPoziom, &EPoziom, &UDPoziom},
      {"CzasTreningu", "Czas treningu [min]", TrainingTimeOptional, true, 5, 60, 30,
       "Ilość czasu przeznaczonego na trening."_cp, &CkCzasTreningu, &LCzasTreningu, &ECzasTreningu,
       &UDCzasTreningu},
      {"CzasReakcji", "Czas reakcji [min]", ReactionTimeOptional, false, 1, 5, 3,
       "Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."_cp, &CkCzasReakcji,
       &LCzasReakcji, &ECzasReakcji, &UDCzasReakcji},
      {"LiczbaPoprawek", "Liczba poprawień"_cp, CorrectionsOptional, true, 1, 3, 2,
       "Maksymalna liczba dopuszczalnych poprawek\ndla pojedyńczego zadania."_cp, &CkLiczbaPoprawek,
       &LLiczbaPoprawek, &ELiczbaPoprawek, &UDLiczbaPoprawek},
  };
  for (int k = 1; k <= 4; ++k) {
    const auto& row = rows[k - 1];
    const int top = p * k + 5;
    const std::string& caption = row.caption;
    TCheckBox* check = MakeCheckBox(BasicGroup, owner, groupColor, std::string("Ck") + row.suffix, caption,
                                    rowLeft, top, checkWidth, row.checked);
    check->SetVisible(row.optional);
    check->OnClick = [this](TObject* sender) { RowCheckClick(sender); };

    TLabel* label = MakeLabel(BasicGroup, owner, caption, rowLeft, top);
    label->SetName(std::string("L") + row.suffix);
    label->SetTransparent(false);
    label->SetColor(groupColor);
    label->SetVisible(!row.optional);
    if (k > 1) label->BringToFront();

    TEdit* edit = nullptr;
    TUpDown* upDown = nullptr;
    MakeValuePair(BasicGroup, owner, std::string("E") + row.suffix, std::string("UD") + row.suffix, editLeft,
                  upDownLeft, 25, row.min, row.max, row.position, edit, upDown);
    // A control taller than the check box starts above it: for a box at 29 with height 17, an
    // up-down of 24 gets 29 + (17 - 24) / 2 = 26, since the division truncates towards zero.
    edit->SetTop(CentredOn(check, edit->Height()));
    upDown->SetTop(CentredOn(check, upDown->Height()));
    edit->SetEnabled(row.checked);
    upDown->SetEnabled(row.checked);
    SetHints({check, edit, upDown}, row.hint);
    *row.check = check;
    *row.label = label;
    *row.edit = edit;
    *row.upDown = upDown;
  }

  LInformacja = MakeLabel(BasicGroup, owner, "Informacja", rowLeft, 5 * p + 6);
  LInformacja->SetAutoSize(false);
  LInformacja->SetWidth(width * 4 / 5);
  // The top of 0 is provisional; the next statement centres the box on its label.
  CBInfoPanel = MakeComboBox(BasicGroup, owner, "CBInfoPanel", {"brak", "poziom", "wszystko"}, 1,
                             LInformacja->Left() + 100, 0);
  CBInfoPanel->SetTop(CentredOn(LInformacja, CBInfoPanel->Height()));
  SetHints({LInformacja, CBInfoPanel}, "Informacja wyswietlana na pasku\nkontrolnym cwiczenia.");

  LSzybkosc = MakeLabel(BasicGroup, owner, "Tempo zadania", rowLeft, 6 * p + 6);
  LSzybkosc->SetName("LSzybkosc");
  LSzybkosc->SetVisible(true);
  LSzybkosc->BringToFront();
  CBSzybkosc = MakeComboBox(BasicGroup, owner, "CBSzybkosc", {"wolne", "normalne", "szybkie"}, 1,
                            rowLeft + 100, 6 * p + 4);
  SetHints({LSzybkosc, CBSzybkosc}, "Opóźnienia pomiędzy zdarzeniami podczas zadania."_cp);

  BasicGroup->SetHint("Ustawienia podstawowe.");
}

// The group stands 15 pixels above target's lower edge, so target needs its height first. Its left
// edge at 225 leaves 10 pixels after the basic group, which ends at 215.
void CBasePanelCont::BuildThresholdsGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  constexpr int width = 185;
  constexpr int height = 120;
  const std::string title = "Progi poziomu trudności"_cp;
  PRegulacjaPoziomuTrudnosci = MakeGroup(target, owner, groupColor, 225, target->Height() - height - 15,
                                         width, height, title, ThresholdsShape, ThresholdsTitle);
  PRegulacjaPoziomuTrudnosci->SetName("PRegulacjaPoziomuTrudnosci");
  PRegulacjaPoziomuTrudnosci->SetHint(title);

  // For r = 1 to 3 this is 76 * r / 3 + 10, which gives 35, 60 and 86.
  auto rowTop = [](int r) { return (height - height / 5 - height / 6) * r / 3 + height / 12; };
  TLabel** captions[] = {&LWyzszy, &LNizszy, &LAktualny};
  const std::string texts[] = {"wyższy"_cp, "niższy"_cp, "aktualny"};
  for (int r = 1; r <= 3; ++r) {
    *captions[r - 1] = MakeLabel(PRegulacjaPoziomuTrudnosci, owner, texts[r - 1], 37, rowTop(r));
  }
  // The two ranges leave room for the gap of 15 at both ends: the higher value stops at 15 when
  // the lower is 0, and the lower at 85 when the higher is 100.
  MakeValuePair(PRegulacjaPoziomuTrudnosci, owner, "EPoziomWyzszy", "UDPoziomWyzszy", 111, 136, 25, 15, 100,
                80, EPoziomWyzszy, UDPoziomWyzszy);
  MakeValuePair(PRegulacjaPoziomuTrudnosci, owner, "EPoziomNizszy", "UDPoziomNizszy", 111, 136, 25, 0, 85, 60,
                EPoziomNizszy, UDPoziomNizszy);
  // This edit shows both values together, at first "60-80", so the two pairs above have to be made
  // before it. It takes no typing and therefore has neither an up-down nor focus handlers.
  EPoziomAktualny = new TEdit(owner);
  EPoziomAktualny->SetName("EPoziomAktualny");
  EPoziomAktualny->SetParent(PRegulacjaPoziomuTrudnosci);
  EPoziomAktualny->SetColor(clInfoBk);
  EPoziomAktualny->SetCtl3D(false);
  EPoziomAktualny->SetReadOnly(true);
  EPoziomAktualny->SetBounds(111, 0, 42, EPoziomAktualny->Height());
  EPoziomAktualny->SetText(EPoziomNizszy->Text() + "-" + EPoziomWyzszy->Text());

  TControl* rowEdits[] = {EPoziomWyzszy, EPoziomNizszy, EPoziomAktualny};
  TControl* rowUpDowns[] = {UDPoziomWyzszy, UDPoziomNizszy, nullptr};
  for (int r = 0; r < 3; ++r) {
    rowEdits[r]->SetTop(CentredOn(*captions[r], rowEdits[r]->Height()));
    if (rowUpDowns[r]) rowUpDowns[r]->SetTop(CentredOn(*captions[r], rowUpDowns[r]->Height()));
    LPercent[r] = MakeLabel(PRegulacjaPoziomuTrudnosci, owner, "%", 158, rowTop(r + 1));
  }
  SetHints({LWyzszy, EPoziomWyzszy, UDPoziomWyzszy},
           "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy."_cp);
  SetHints({LNizszy, EPoziomNizszy, UDPoziomNizszy},
           "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy."_cp);
  UDPoziomWyzszy->OnClick = [this](TObject* sender, TUDBtnType button) {
    UDPoziomWyzszyClick(sender, button);
  };
  UDPoziomNizszy->OnClick = [this](TObject* sender, TUDBtnType button) {
    UDPoziomNizszyClick(sender, button);
  };
}

// These boxes get no click handler, as none of them switches another control. Their tops truncate
// to 25, 43 and 60.
void CBasePanelCont::BuildFeedbackGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  constexpr int width = 175;
  constexpr int height = 86;
  FeedbackGroup = MakeGroup(target, owner, groupColor, 420, 15, width, height, "Inf. zwrotna o wykonaniu",
                            FeedbackShape, FeedbackTitle);
  const int left = width / 8;
  const int boxWidth = width * 4 / 5;
  CkInformacjaWzrokowa = MakeCheckBox(FeedbackGroup, owner, groupColor, "CkInformacjaWzrokowa", "wzrokowa",
                                      left, height * 6 / 20, boxWidth, true);
  CkInformacjaSluchowa = MakeCheckBox(FeedbackGroup, owner, groupColor, "CkInformacjaSluchowa", "słuchowa"_cp,
                                      left, height * 10 / 20, boxWidth, false);
  CkInformacjaZmianyPoziomu = MakeCheckBox(FeedbackGroup, owner, groupColor, "CkInformacjaZmianyPoziomu",
                                           "zmiana poziomu", left, height * 14 / 20, boxWidth, false);
}

void CBasePanelCont::BuildDevicesGroup(TPanel* target, TComponent* owner, TColor groupColor) {
  constexpr int width = 175;
  constexpr int height = 120;
  DevicesGroup = MakeGroup(target, owner, groupColor, 420, target->Height() - height - 15, width, height,
                           "Urządzenia peryferyjne"_cp, DevicesShape, DevicesTitle);
  const int left = width / 8;
  const int boxWidth = width * 4 / 5;
  // Two devices start checked, so the rule that DeviceClick keeps already holds before the first
  // click.
  const struct {
    const char* name;
    const char* caption;
    bool checked;
    TCheckBox** box;
  } devices[] = {{"CkKlawiatura", "klawiatura", true, &CkKlawiatura},
                 {"CkPanel", "panel", false, &CkPanel},
                 {"CkMysz", "mysz", true, &CkMysz},
                 {"CkEkran", "ekran dotykowy", false, &CkEkran}};
  // The tops are 120 * a / 12 with a = 3, 5, 7 and 9, that is 30, 50, 70 and 90.
  int a = 3;
  for (const auto& device : devices) {
    *device.box = MakeCheckBox(DevicesGroup, owner, groupColor, device.name, device.caption, left,
                               height * a / 12, boxWidth, device.checked);
    (*device.box)->OnClick = [this](TObject* sender) { DeviceClick(sender); };
    a += 2;
  }
}

// Each new name is built from the current one, so a second run over the same container would add
// the prefix twice.
void CBasePanelCont::PrefixNames(TWinControl* container, const std::string& prefix) {
  if (!container) return;
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    // The counter belongs to the form and goes on through the recursion, so numbers do not repeat
    // between panels: with the prefix "X", the first two nameless controls become "X0" and "X1".
    if (child->Name().empty()) child->SetName(std::to_string(nameCounter++));
    child->SetName(prefix + child->Name());
    // The class name has to match exactly; a container of another class is renamed itself, but its
    // children are not.
    const char* kind = child->ClassName();
    if (std::strcmp(kind, "TPanel") == 0 || std::strcmp(kind, "TGroupBox") == 0)
      PrefixNames(child->AsWinControl(), prefix);
  }
}

// Both buttons are placed from target's bounds, which have to be final: with target at left 0 and
// 600 wide, ApplyButton starts at 520 and CancelButton at 432.
void CBasePanelCont::BuildButtons(TPanel* target, TForm* form) {
  form->SetAutoSize(false);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetBorderWidth(8);
  form->SetColor(clBtnFace);

  auto makeButton = [form](TButton*& button, const char* caption, int left, int top, TModalResult result) {
    // A repeated call replaces the earlier buttons, and on the first call deleting null does
    // nothing. The buttons are owned by their form, so a repeat needs that earlier form to be
    // still alive.
    delete button;
    button = new TButton(form);
    button->SetParent(form);
    button->SetCaption(caption);
    button->Font().SetName("MS Sans Serif");
    button->Font().SetSize(8);
    button->SetBounds(left, top, 80, button->Height());
    button->SetModalResult(result);
  };
  makeButton(ApplyButton, "&Zastosuj", target->Left() + target->Width() - 80,
             target->Top() + target->Height() + 8, mrOk);
  ApplyButton->SetDefault(true);
  makeButton(CancelButton, "&Anuluj", ApplyButton->Left() - 80 - 8, ApplyButton->Top(), mrCancel);
  CancelButton->SetCancel(true);

  form->SetAutoSize(true);
  target->SetBevelInner(bvLowered);
  target->SetBevelOuter(bvNone);
}

// The null test skips rows that have not been built. A derived form that replaces a box's OnClick,
// as is done for CkPoziom, has to enable that row itself.
void CBasePanelCont::RowCheckClick(TObject* sender) {
  const struct {
    TCheckBox* check;
    TEdit* edit;
    TUpDown* upDown;
  } rows[] = {{CkPoziom, EPoziom, UDPoziom},
              {CkCzasTreningu, ECzasTreningu, UDCzasTreningu},
              {CkCzasReakcji, ECzasReakcji, UDCzasReakcji},
              {CkLiczbaPoprawek, ELiczbaPoprawek, UDLiczbaPoprawek}};
  for (const auto& row : rows) {
    if (sender != row.check || !row.check) continue;
    row.edit->SetEnabled(row.check->Checked());
    row.upDown->SetEnabled(row.check->Checked());
  }
}

// Runs after the box has changed, so if no box is checked, the sender was the last one. With
// keyboard and mouse checked, unchecking the mouse stands, but unchecking the keyboard next is
// undone. Should SetChecked raise another click, that nested call finds a checked box and returns.
void CBasePanelCont::DeviceClick(TObject* sender) {
  TCheckBox* devices[] = {CkKlawiatura, CkPanel, CkMysz, CkEkran};
  for (TCheckBox* device : devices)
    if (device && device->Checked()) return;
  for (TCheckBox* device : devices)
    if (device == sender) device->SetChecked(true);
}

// Only the range edit is written directly; the two value edits follow the up-downs they are bound
// to.
void CBasePanelCont::ShowThresholds(int lower, int higher) {
  UDPoziomNizszy->SetPosition(lower);
  UDPoziomWyzszy->SetPosition(higher);
  EPoziomAktualny->SetText(trv::CurrentRangeText({lower, higher}));
}

// The up-down already holds its new position here. With the lower value at 60, moving the higher
// one to 70 leaves a gap of 10, so the lower one has to drop to 55 or less.
void CBasePanelCont::UDPoziomWyzszyClick(TObject*, TUDBtnType) {
  const trv::Thresholds t = trv::AfterHigherChanged({UDPoziomNizszy->Position(), UDPoziomWyzszy->Position()});
  ShowThresholds(t.lower, t.higher);
}

// The mirror case: with the higher value at 80, raising the lower one to 70 pushes the higher one
// to at least 85.
void CBasePanelCont::UDPoziomNizszyClick(TObject*, TUDBtnType) {
  const trv::Thresholds t = trv::AfterLowerChanged({UDPoziomNizszy->Position(), UDPoziomWyzszy->Position()});
  ShowThresholds(t.lower, t.higher);
}

// Returns the up-down itself, not a copy of its range, so a maximum changed after building counts
// at the next check. Testing e keeps a null edit from matching a pair that is not built yet.
TUpDown* CBasePanelCont::RangeOf(const TEdit* edit) const {
  const std::pair<const TEdit*, TUpDown*> pairs[] = {{EPoziom, UDPoziom},
                                                     {ECzasTreningu, UDCzasTreningu},
                                                     {ECzasReakcji, UDCzasReakcji},
                                                     {ELiczbaPoprawek, UDLiczbaPoprawek},
                                                     {EPoziomWyzszy, UDPoziomWyzszy},
                                                     {EPoziomNizszy, UDPoziomNizszy}};
  for (const auto& [e, upDown] : pairs)
    if (e && e == edit) return upDown;
  return nullptr;
}

// One string serves all value edits because only one of them has the focus at a time. The cast
// relies on the handler being attached to edits only, as in MakeValuePair.
void CBasePanelCont::ValueEditEnter(TObject* sender) {
  savedText = trv::TrimBlanks(static_cast<TEdit*>(sender)->Text());
}

void CBasePanelCont::ValueEditExit(TObject* sender) {
  auto* edit = static_cast<TEdit*>(sender);
  const std::string text = trv::TrimBlanks(edit->Text());
  edit->SetText(text);
  TUpDown* upDown = RangeOf(edit);
  if (!upDown) return;
  const trv::ValueVerdict verdict = trv::CheckValue(text, upDown->Min(), upDown->Max());
  if (!verdict.accepted) {
    // Events are processed while the message box is open and may destroy the edit. The token,
    // taken beforehand, tells afterwards whether the edit still exists and may be given its old
    // text.
    auto token = edit->LifeToken();
    MessageDlg(verdict.message, mtError, mbOK);
    if (TControl::Alive(token)) edit->SetText(savedText);
    return;
  }
  // The entered value comes from the verdict and the other threshold from its up-down: 65 entered
  // as the higher value against a lower 60 forces the lower one to 50 or less. Other edits need
  // nothing more once accepted.
  if (edit == EPoziomWyzszy) {
    const trv::Thresholds t = trv::HigherEntered(verdict.value, {UDPoziomNizszy->Position(), verdict.value});
    ShowThresholds(t.lower, t.higher);
  } else if (edit == EPoziomNizszy) {
    const trv::Thresholds t = trv::LowerEntered(verdict.value, {verdict.value, UDPoziomWyzszy->Position()});
    ShowThresholds(t.lower, t.higher);
  }
}
