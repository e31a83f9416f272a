// Linked into every test program: the environment the tests run in, set before main() so that
// running a test program by hand behaves as under ctest. Values already set are kept.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TRV_BUILD_DIR", TRV_BUILD_DIR, 0);
  }
};

const TestEnvironment environment;

}  // namespace
