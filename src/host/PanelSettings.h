// The settings panel as trv-host reaches it: its controls found by name, and set from the
// command line as a host that stores settings sets them before the first session.
//
// Controls are told apart by their class names: the panel's controls belong to the module's copy
// of the layer, so RTTI cannot tell them. The pointers returned belong to the panel and live as
// long as it does.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TControl;
class TWinControl;

namespace trv {

class HostApplication;

// The panel's control named name, or "Zirwantelos" + name; null when neither exists.
TControl* FindPanelControl(TWinControl* panel, const std::string& name);

// Sets the control of the panel named name to value (UTF-8), as a user would:
// - an edit gets the text, entered and left, so that its check runs;
// - a check box 0 or 1, its click raised when the state changes;
// - a combo box the item of that text (letter case ignored) or else of that index;
// - an up-down the position, through its bound edit as above.
// app captures the message boxes the checks raise. False, with *error saying why, for an unknown
// name, a control of another kind, or a value the control does not take (the check refused it,
// the panel put another state back, no such item).
bool ApplyPanelSetting(TWinControl* panel, const std::string& name, const std::string& value,
                       HostApplication& app, std::string* error);

// A setting as a user gives it: the control's name and its value, both UTF-8.
using PanelSetting = std::pair<std::string, std::string>;

// Every value of the panel that ApplyPanelSetting can set, in the panel's order (depth first): each
// edit a user can type in (its text), each check box (0 or 1), each combo box with an item chosen (the
// item's text). Applied in this order to a panel of the same module, they give
// the same values back.
std::vector<PanelSetting> ReadPanelSettings(TWinControl* panel);

// The value ReadPanelSettings gives for the control named name (as FindPanelControl finds it);
// nothing when there is no such control or it is not one ReadPanelSettings lists.
std::optional<std::string> PanelSettingValue(TWinControl* panel, const std::string& name);

}  // namespace trv
