// The fixture of the ui tests: a fresh virtual clock starting 2024-03-04 10:00:00, no recorded
// message boxes, no idle hook. Controls a test creates must be gone when it ends (own them with
// a form on the stack or in a unique_ptr), so the next test can take a new clock.
#pragma once

#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/VirtualClock.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = Application->UseVirtualClock(trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 0, 0, 0));
    Application->ClearRecordedMessages();
    Application->SetIdleHook({});
  }
  void TearDown() override {
    Application->SetIdleHook({});
    Application->ProcessMessages();
  }

  trv::VirtualClock* clock = nullptr;
};
