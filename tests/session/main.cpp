// The session tests run as a host would: this program's own copy of the layer provides the
// application (on the virtual clock, message boxes recorded) and the screen that the module
// installs in place of its own. The fixture archive lies next to the program; each run logs into
// an APPDATA folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixture.h"
#include "common/TestFiles.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Screen.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  session_test::InstallFixtureArchive();
  test_support::TempDir appData("trv-session");
  test_support::WriteFile(appData / "Kestu/Teloruvan/.keep", "");
  setenv("APPDATA", appData.path().c_str(), 1);
  Application->Initialize(argc, argv);
  Application->UseVirtualClock(trv::EncodeDate(2026, 3, 15) + trv::EncodeTime(10, 0, 0, 0));
  Application->SetRecordMessageBoxes(true);
  Screen->SetSize(1024, 768);
  const int result = RUN_ALL_TESTS();
  Application->Finalize();
  return result;
}
