// Whether Qt runs on its offscreen platform (tests, hosts without a display). There, windows
// are never really shown, raised or activated by a window system, so the layer does it itself.
#pragma once

namespace trv {

bool OffscreenPlatform();

}  // namespace trv
