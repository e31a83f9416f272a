/*
 * Checks that LowText keeps its text at an address that fits in 32 bits, with slot 0 meaning an
 * empty text. One object is taken through growing, shrinking, clearing and reuse, and then two
 * objects are held side by side.
 */
#include "platform/LowText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* AtSlot(std::uint32_t slot) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
}

TEST(LowText, SlotHoldsTheAddressOfTheZeroTerminatedText) {
  trv::LowText text;
  EXPECT_EQ(text.Slot(), 0u);
  EXPECT_EQ(text.View(), "");

  text.Assign("Ustawienia");
  ASSERT_NE(text.Slot(), 0u);
  EXPECT_STREQ(AtSlot(text.Slot()), "Ustawienia");
  EXPECT_EQ(text.View(), "Ustawienia");

  text.Assign("abc");  // shorter: same mapping, new terminator
  EXPECT_STREQ(AtSlot(text.Slot()), "abc");

  const std::string big(10000, 'x');  // more than a page
  text.Assign(big);
  // Stops the test here on a zero slot, since strlen below would read through a null pointer.
  ASSERT_NE(text.Slot(), 0u);
  EXPECT_EQ(std::strlen(AtSlot(text.Slot())), big.size());
  EXPECT_EQ(text.View(), big);

  text.Clear();
  EXPECT_EQ(text.Slot(), 0u);
  EXPECT_EQ(text.View(), "");
  text.Assign("again");
  EXPECT_STREQ(AtSlot(text.Slot()), "again");
  text.Assign("");
  EXPECT_EQ(text.Slot(), 0u);
}

TEST(LowText, SeparateTextsDoNotShareMemory) {
  trv::LowText a, b;
  a.Assign("first");
  b.Assign("second");
  EXPECT_NE(a.Slot(), b.Slot());
  EXPECT_STREQ(AtSlot(a.Slot()), "first");
  EXPECT_STREQ(AtSlot(b.Slot()), "second");
}

}  // namespace
