/*
 * Walks the control tree recursively, comparing a child before searching below it, so the first
 * match in that order wins when two controls share a name.
 */
#include "host/FindControl.h"

#include <strings.h>

#include "ui/WinControl.h"

namespace trv {

TControl* FindControlByName(TWinControl* container, const std::string& name) {
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    const std::string& own = child->Name();
    if (own.size() == name.size() && strncasecmp(own.c_str(), name.c_str(), name.size()) == 0) return child;
    if (TWinControl* inner = child->AsWinControl())
      if (TControl* found = FindControlByName(inner, name)) return found;
  }
  return nullptr;
}

}  // namespace trv
