// Finding a control of the module's windows by the name the module gave it, as a host does:
// through the child lists, depth first, comparing names without regard to ASCII letter case.
// This works across the two copies of the layer, since it uses only the child lists and the
// names. The pointer returned belongs to the control's parent and lives as long as it does.
#pragma once

#include <string>

class TControl;
class TWinControl;

namespace trv {

// The control named name anywhere below container (container itself excluded), or null.
TControl* FindControlByName(TWinControl* container, const std::string& name);

}  // namespace trv
