// The module description that GetScriptInfo hands to the host: a constant of the module,
// available from the moment the library is loaded.
#pragma once

#include "records/ScriptRecords.h"

namespace trv {

const SCRIPT_INIT& ModuleScriptInfo();

}  // namespace trv
