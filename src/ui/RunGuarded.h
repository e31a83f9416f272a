// RunGuarded: how the layer calls the module's handlers. An exception that escapes fn is shown
// with Application->ShowException and goes no further, so one failing handler never ends the
// event loop or the modal run around it.
#pragma once

#include <functional>

void RunGuarded(const std::function<void()>& fn);
