// The module's one worker thread, for work the window need not wait for (pictures decoded and
// scaled, see PictureJob and ScaleJob). Tasks run one at a time, in the order they came. The
// thread starts with the first task and stops when the module goes (after the task at hand;
// tasks still queued then are dropped).
#pragma once

#include <functional>

namespace trv {

// Queues task for the worker thread; false when no worker thread could be started, and the
// caller then does the work itself.
bool RunInBackground(std::function<void()> task);

}  // namespace trv
