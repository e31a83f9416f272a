/*
 * Reads the settings of the module's panel and changes them by control name. ClassName decides how
 * a control is treated and which static_cast is applied to it. Callers pass and get UTF-8 while
 * the controls hold Windows-1250, so ApplyPanelSetting converts the name and the value before it
 * hands them to a setter. A setter that meets a refusal returns false with a sentence in *error.
 * Both reading functions go through ControlValue and so agree on what counts as a setting.
 */
#include "host/PanelSettings.h"

#include <cstring>
#include <optional>

#include "host/FindControl.h"
#include "host/HostApplication.h"
#include "platform/Cp1250.h"
#include "platform/NumberText.h"
#include "support/Text.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/UpDown.h"
#include "ui/WinControl.h"

namespace trv {

namespace {

std::string Quoted(const std::string& utf8) { return "'" + utf8 + "'"; }

bool SetEdit(TEdit* edit, const std::string& nameUtf8, const std::string& text, HostApplication& app,
             std::string* error) {
  if (edit->ReadOnly()) {
    *error = nameUtf8 + " jest tylko do odczytu: panel sam je wylicza";
    return false;
  }
  // The handlers are called by hand around SetText, as if a person had entered the field, typed
  // and left it, so checks the panel hangs on them run. Message boxes raised meanwhile are caught,
  // not shown, and a single one counts as a refusal. EndCapture has to follow on every path, or
  // later boxes would be swallowed too.
  app.BeginCapture();
  if (edit->OnEnter) edit->OnEnter(edit);
  edit->SetText(text);
  if (edit->OnExit) edit->OnExit(edit);
  const std::vector<std::string> messages = app.EndCapture();
  if (!messages.empty()) {
    std::string why = Cp1250ToUtf8(messages.front());
    for (char& c : why)
      if (c == '\n') c = ' ';
    *error = nameUtf8 + " nie przyjmuje " + Quoted(Cp1250ToUtf8(text)) + ": " + why;
    return false;
  }
  // The panel may have changed the text without a message. For " 5 " both "5" and " 5 " count as
  // accepted; a different text is reported as a refusal.
  if (edit->Text() != TrimBlanks(text) && edit->Text() != text) {
    *error = nameUtf8 + " nie przyjmuje " + Quoted(Cp1250ToUtf8(text)) + ": pokazuje " +
             Quoted(Cp1250ToUtf8(edit->Text()));
    return false;
  }
  return true;
}

bool SetCheckBox(TCheckBox* box, const std::string& nameUtf8, const std::string& value, std::string* error) {
  // The comparison is exact, so " 1" and "true" are refused.
  if (value != "0" && value != "1") {
    *error = nameUtf8 + " to pole wyboru: jego wartość to 0 albo 1, nie " + Quoted(value);
    return false;
  }
  const bool checked = value == "1";
  box->SetChecked(checked);
  // Reading the state back shows whether a handler of the panel undid the change.
  if (box->Checked() != checked) {
    *error = "nie można " + std::string(checked ? "zaznaczyć " : "odznaczyć ") + nameUtf8 +
             ": panel cofnął zmianę";
    return false;
  }
  return true;
}

bool SetComboBox(TComboBox* box, const std::string& nameUtf8, const std::string& text, std::string* error) {
  // An item's text goes before its number. In a list of "10", "20" and "1", the value "1" picks
  // the third item by its text, while "0" matches no text and picks the first by its number. A
  // number outside the list is refused.
  int index = box->Items().IndexOf(text);
  int number = 0;
  if (index < 0 && TryStrToInt(text, number) && number >= 0 && number < box->Items().Count()) index = number;
  if (index < 0) {
    std::string items;
    for (int i = 0; i < box->Items().Count(); ++i)
      items += (i ? ", " : "") + std::to_string(i) + " " + Quoted(Cp1250ToUtf8(box->Items()[i]));
    *error = nameUtf8 + " nie ma pozycji " + Quoted(Cp1250ToUtf8(text)) + "; jego pozycje to " + items;
    return false;
  }
  box->SetItemIndex(index);
  return true;
}

// An up-down takes its position as its bound edit takes a typed number (the up-down reads its
// position back from the edit), so the edit's check runs; the results' Props list both.
bool SetUpDown(TUpDown* upDown, const std::string& nameUtf8, const std::string& text, HostApplication& app,
               std::string* error) {
  TWinControl* bound = upDown->Associate();
  // SetEdit gets this control through a static_cast, so its class has to be checked by name first.
  if (!bound || std::strcmp(bound->ClassName(), "TEdit") != 0) {
    *error = nameUtf8 + " to strzałki bez pola edycji; ustaw pole edycji obok nich";
    return false;
  }
  const std::string editName = Cp1250ToUtf8(bound->Name());
  if (!SetEdit(static_cast<TEdit*>(bound), nameUtf8 + " (przez " + editName + ")", text, app, error))
    return false;
  int number = 0;
  // The edit may accept a text that the up-down does not follow, such as a number beyond Max or no
  // number at all, so the position is compared as well. The edit has already been changed by then.
  if (!TryStrToInt(TrimBlanks(text), number) || upDown->Position() != number) {
    *error = nameUtf8 + " nie przyjmuje " + Quoted(Cp1250ToUtf8(text)) + ": ustawia " +
             std::to_string(upDown->Position()) + " (od " + std::to_string(upDown->Min()) + " do " +
             std::to_string(upDown->Max()) + ")";
    return false;
  }
  return true;
}

// What ReadPanelSettings gives for one control, in UTF-8; nothing for a control it leaves out.
std::optional<std::string> ControlValue(TControl* c) {
  const char* kind = c->ClassName();
  if (std::strcmp(kind, "TEdit") == 0) {
    if (!static_cast<TEdit*>(c)->ReadOnly()) return Cp1250ToUtf8(c->Text());
  } else if (std::strcmp(kind, "TCheckBox") == 0) {
    return std::string(static_cast<TCheckBox*>(c)->Checked() ? "1" : "0");
  } else if (std::strcmp(kind, "TComboBox") == 0) {
    TComboBox* box = static_cast<TComboBox*>(c);
    const int index = box->ItemIndex();
    if (index >= 0 && index < box->Items().Count()) return Cp1250ToUtf8(box->Items()[index]);
  }
  // Read-only edits and combo boxes with no item selected end up here, as do controls of other
  // classes. TUpDown is among them, so an up-down can be set by name but is never read.
  return std::nullopt;
}

// Lists a control before those inside it, so the settings come in the order of the child lists.
void CollectSettings(TWinControl* container, std::vector<PanelSetting>& out) {
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* c = container->Controls(i);
    if (const std::optional<std::string> value = ControlValue(c))
      out.emplace_back(Cp1250ToUtf8(c->Name()), *value);
    if (TWinControl* inner = c->AsWinControl()) CollectSettings(inner, out);
  }
}

}  // namespace

std::vector<PanelSetting> ReadPanelSettings(TWinControl* panel) {
  std::vector<PanelSetting> settings;
  if (panel) CollectSettings(panel, settings);
  return settings;
}

std::optional<std::string> PanelSettingValue(TWinControl* panel, const std::string& name) {
  // A name that Windows-1250 cannot hold matches no control, so it is treated as not found. Unlike
  // ReadPanelSettings, this function needs a panel that is not null.
  bool convertible = true;
  const std::string cpName = Utf8ToCp1250(name, &convertible);
  TControl* control = convertible ? FindPanelControl(panel, cpName) : nullptr;
  if (!control) return std::nullopt;
  return ControlValue(control);
}

// The whole tree is searched for the name as given before the prefix is tried, so a control named
// exactly that wins over one with the prefix, wherever the two lie.
TControl* FindPanelControl(TWinControl* panel, const std::string& name) {
  if (TControl* control = FindControlByName(panel, name)) return control;
  return FindControlByName(panel, "Zirwantelos" + name);
}

bool ApplyPanelSetting(TWinControl* panel, const std::string& name, const std::string& value,
                       HostApplication& app, std::string* error) {
  bool convertible = true;
  const std::string cpName = Utf8ToCp1250(name, &convertible);
  TControl* control = convertible ? FindPanelControl(panel, cpName) : nullptr;
  if (!control) {
    *error = "panel ustawień nie ma kontrolki o nazwie " + Quoted(name);
    return false;
  }
  const std::string shownName = Cp1250ToUtf8(control->Name());
  // convertible can be used again without a reset: had the name failed to convert, control would
  // be null and the function would have returned above.
  const std::string cpValue = Utf8ToCp1250(value, &convertible);
  if (!convertible) {
    *error = Quoted(value) + " dla " + shownName + " zawiera znak, którego nie ma w Windows-1250";
    return false;
  }
  // The value is already in Windows-1250 here, and each setter converts it back where a message
  // quotes it. A new kind of control needs a branch here and, to be read as well, one in
  // ControlValue.
  const char* kind = control->ClassName();
  if (std::strcmp(kind, "TEdit") == 0)
    return SetEdit(static_cast<TEdit*>(control), shownName, cpValue, app, error);
  if (std::strcmp(kind, "TCheckBox") == 0)
    return SetCheckBox(static_cast<TCheckBox*>(control), shownName, cpValue, error);
  if (std::strcmp(kind, "TComboBox") == 0)
    return SetComboBox(static_cast<TComboBox*>(control), shownName, cpValue, error);
  if (std::strcmp(kind, "TUpDown") == 0)
    return SetUpDown(static_cast<TUpDown*>(control), shownName, cpValue, app, error);
  *error = shownName + " to " + kind + ", a nie pole edycji, pole wyboru, lista rozwijana ani strzałki";
  return false;
}

}  // namespace trv
