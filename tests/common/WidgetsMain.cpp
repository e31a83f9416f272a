// The main() of the test programs that make controls: Qt's offscreen platform, a 1024 x 768
// screen at 96 pixels per inch, recorded message boxes and the virtual clock.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Screen.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Application->Initialize(argc, argv);
  Application->SetRecordMessageBoxes(true);
  Screen->SetSize(1024, 768);
  Screen->SetPixelsPerInch(96);
  int result = RUN_ALL_TESTS();
  Application->Finalize();
  return result;
}
