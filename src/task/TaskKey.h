// TaskKey: the keys the task answers to; the enumeration stands with the window's key table, so
// that the help texts outside the module name the same keys.
#pragma once

#include "support/KeyTable.h"
