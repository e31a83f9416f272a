// CBasePanelCont: the settings form of an exercise module, the part that every module shares. It
// builds, in code and into a panel it is given, the four common groups of settings (basic
// settings, level thresholds, feedback, input devices) and the form's two dialog buttons, and
// ties the controls together: a row's check box switches its value on and off, the two
// thresholds stay at least 15 apart, at least one input device stays chosen, and each value
// edit checks its text when it loses the focus (a bad entry gets an error message and the text
// the edit had when it got the focus back).
//
// The form itself has no owner. The controls are made with the owner handed to each builder and
// with their group container (or the target panel) as parent; they are destroyed with the panel
// that contains them. The members below only refer to them and are null until their builder has
// run. The two buttons belong to the form.
//
// Layout: every position and size is in pixels relative to the control's parent; integer
// divisions truncate. Rows of the basic group show either a check box (the value can be switched
// off) or a plain label (always on); a check box that is not shown still exists, keeps its state
// and is read like a shown one.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Color.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Shape.h"
#include "ui/UpDown.h"

class CBasePanelCont : public TForm {
 public:
  // The flags say which rows of the basic group show a check box. The form gets no owner; owner
  // is only the owner that the module hands on to the builders.
  CBasePanelCont(TComponent* owner, bool levelOptional, bool trainingTimeOptional, bool reactionTimeOptional,
                 bool correctionsOptional);
  ~CBasePanelCont() override;

  const char* ClassName() const override { return "CBasePanelCont"; }

  // 9 on a screen of at most 96 pixels per inch, else 7.
  int ChooseFontSize() const;

  // The builders. target is the panel that receives the group, owner the owner of every control
  // made, groupColor the colour of the group's frame and of its check boxes and row labels.
  // height and pitch of the basic group: -1 computes them from the number of rows.
  void BuildBasicGroup(TPanel* target, TComponent* owner, TColor groupColor, int height = -1, int pitch = -1);
  void BuildThresholdsGroup(TPanel* target, TComponent* owner, TColor groupColor);
  void BuildFeedbackGroup(TPanel* target, TComponent* owner, TColor groupColor);
  void BuildDevicesGroup(TPanel* target, TComponent* owner, TColor groupColor);
  // Gives every control below container the name prefix + its name, depth first through panels
  // and group boxes in child order; a control without a name first gets the running number
  // nameCounter (which then goes up by one).
  void PrefixNames(TWinControl* container, const std::string& prefix);
  // Makes form a fixed dialog centred on the screen, with "&Zastosuj" (mrOk, Enter) and
  // "&Anuluj" (mrCancel, Esc) below the right end of target.
  void BuildButtons(TPanel* target, TForm* form);

  // Basic group: container, its filling shape and the three frame shapes, its title.
  TPanel* BasicGroup = nullptr;
  TShape* BasicShapes[4] = {};
  TLabel* BasicTitle = nullptr;
  TCheckBox* CkPoziom = nullptr;
  TLabel* LPoziom = nullptr;
  TEdit* EPoziom = nullptr;
  TUpDown* UDPoziom = nullptr;
  TCheckBox* CkCzasTreningu = nullptr;
  TLabel* LCzasTreningu = nullptr;
  TEdit* ECzasTreningu = nullptr;
  TUpDown* UDCzasTreningu = nullptr;
  TCheckBox* CkCzasReakcji = nullptr;
  TLabel* LCzasReakcji = nullptr;
  TEdit* ECzasReakcji = nullptr;
  TUpDown* UDCzasReakcji = nullptr;
  TCheckBox* CkLiczbaPoprawek = nullptr;
  TLabel* LLiczbaPoprawek = nullptr;
  TEdit* ELiczbaPoprawek = nullptr;
  TUpDown* UDLiczbaPoprawek = nullptr;
  TLabel* LInformacja = nullptr;
  TComboBox* CBInfoPanel = nullptr;
  TLabel* LSzybkosc = nullptr;
  TComboBox* CBSzybkosc = nullptr;

  // Thresholds group.
  TPanel* PRegulacjaPoziomuTrudnosci = nullptr;
  TShape* ThresholdsShape = nullptr;
  TLabel* ThresholdsTitle = nullptr;
  TLabel* LWyzszy = nullptr;
  TLabel* LNizszy = nullptr;
  TLabel* LAktualny = nullptr;
  TUpDown* UDPoziomWyzszy = nullptr;
  TUpDown* UDPoziomNizszy = nullptr;
  TEdit* EPoziomWyzszy = nullptr;
  TEdit* EPoziomNizszy = nullptr;
  TEdit* EPoziomAktualny = nullptr;
  TLabel* LPercent[3] = {};

  // Devices group.
  TPanel* DevicesGroup = nullptr;
  TShape* DevicesShape = nullptr;
  TLabel* DevicesTitle = nullptr;
  TCheckBox* CkKlawiatura = nullptr;
  TCheckBox* CkPanel = nullptr;
  TCheckBox* CkMysz = nullptr;
  TCheckBox* CkEkran = nullptr;

  // Feedback group.
  TPanel* FeedbackGroup = nullptr;
  TShape* FeedbackShape = nullptr;
  TLabel* FeedbackTitle = nullptr;
  TCheckBox* CkInformacjaWzrokowa = nullptr;
  TCheckBox* CkInformacjaSluchowa = nullptr;
  TCheckBox* CkInformacjaZmianyPoziomu = nullptr;

  // The dialog buttons, null until BuildButtons.
  TButton* ApplyButton = nullptr;
  TButton* CancelButton = nullptr;

  // The trimmed text of the value edit that last got the focus.
  std::string savedText;
  // The font size of the combo boxes: ChooseFontSize's at construction, chosen again by the
  // module's assembler.
  int fontSize = 9;
  // Whether each row of the basic group shows its check box (the value can be switched off).
  const bool LevelOptional;
  const bool TrainingTimeOptional;
  const bool ReactionTimeOptional;
  const bool CorrectionsOptional;
  // The next number PrefixNames gives a control without a name.
  int nameCounter = 0;

 protected:
  // A group: a container panel on target (the target's colour, no bevel), a shape filling it in
  // the group colour, and an underlined title centred at its top.
  TPanel* MakeGroup(TPanel* target, TComponent* owner, TColor groupColor, int left, int top, int width,
                    int height, const std::string& title, TShape*& shape, TLabel*& titleLabel);
  TCheckBox* MakeCheckBox(TWinControl* parent, TComponent* owner, TColor color, const std::string& name,
                          const std::string& caption, int left, int top, int width, bool checked);
  TLabel* MakeLabel(TWinControl* parent, TComponent* owner, const std::string& caption, int left, int top);
  TComboBox* MakeComboBox(TWinControl* parent, TComponent* owner, const std::string& name,
                          const std::vector<std::string>& items, int itemIndex, int left, int top);
  // An editable value edit with the focus checks, and its up-down bound to it.
  void MakeValuePair(TWinControl* parent, TComponent* owner, const std::string& editName,
                     const std::string& upDownName, int editLeft, int upDownLeft, int width, int min, int max,
                     int position, TEdit*& edit, TUpDown*& upDown);

  // Event handlers. A row's check box enables its edit and up-down exactly when it is checked.
  // A device box unchecked as the last checked one is checked again.
  void RowCheckClick(TObject* sender);
  void DeviceClick(TObject* sender);
  // After a threshold up-down moved, the other threshold gives way so that the two stay 15
  // apart; both edits and EPoziomAktualny show the result. The values are read through the
  // up-downs, so a text in a threshold edit that is not a number within its range counts as the
  // value the up-down last held, and is replaced by it.
  void UDPoziomWyzszyClick(TObject* sender, TUDBtnType button);
  void UDPoziomNizszyClick(TObject* sender, TUDBtnType button);
  // Entering a value edit saves its trimmed text in savedText. Leaving it trims the text and
  // checks it against the range its up-down has at that moment: a bad entry gets the error box
  // (error icon, one Cancel button) and savedText back; an accepted threshold moves the other one
  // as after a click.
  void ValueEditEnter(TObject* sender);
  void ValueEditExit(TObject* sender);

 private:
  // The up-down whose range checks edit; null for an edit that is not checked.
  TUpDown* RangeOf(const TEdit* edit) const;
  // Shows a pair of thresholds in both edits and the current range.
  void ShowThresholds(int lower, int higher);
};
