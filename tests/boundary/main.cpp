// The boundary tests run as the host would: this program's own copy of the layer provides the
// application and screen objects that the module installs in place of its own.
#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/Screen.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Application->Initialize(argc, argv);
  Application->UseVirtualClock(trv::EncodeDate(2026, 3, 15) + trv::EncodeTime(10, 0, 0, 0));
  Application->SetRecordMessageBoxes(true);
  Screen->SetSize(1024, 768);
  const int result = RUN_ALL_TESTS();
  Application->Finalize();
  return result;
}
