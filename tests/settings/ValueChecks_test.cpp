// The checks a value edit runs when it loses the focus, as a user meets them: type, press Tab.
#include <gtest/gtest.h>

#include "SettingsTest.h"
#include "platform/Cp1250.h"
#include "settings/ValueCheck.h"
#include "support/Text.h"
#include "ui/MessageBoxes.h"
#include "ui/Simulate.h"
#include "ui/VirtualKeys.h"

namespace {

using ValueChecksTest = SettingsTest;

const char* const kInvalid = "Nieprawidłowa wartość: %s.\nMusi być wprowadzona wartość numeryczna dodatnia.";
const char* const kRange = "Wartość poza zakresem: %s.\nDopuszczalny zakres to: %s.";

// Fills the first %s with text and then, if a range is given, the next one; the conversion to
// Windows-1250 comes last because the patterns are UTF-8. kRange needs both values, kInvalid only
// the text. With no %s left, find returns npos and replace throws std::out_of_range, and a text
// that held %s itself would catch the second search.
std::string Message(const char* pattern, const std::string& text, const std::string& range = "") {
  std::string out = pattern;
  out.replace(out.find("%s"), 2, text);
  if (!range.empty()) out.replace(out.find("%s"), 2, range);
  return trv::Utf8ToCp1250(out);
}

// A rejected entry is compared with the text read before typing. " 45 " shows that the trimmed
// text is written back, "007" that an accepted text otherwise stays as typed.
TEST_F(ValueChecksTest, EntriesAreTrimmedCheckedAndRejectedOnesPutBack) {
  const struct {
    const char* edit;
    const char* typed;
    const char* after;
    std::string message;  // "" when accepted
  } cases[] = {
      {"ECzasTreningu", " 45 ", "45", ""},
      {"ECzasTreningu", "\t60\r\n", "60", ""},
      {"ELiczbaPoprawek", "4a", "2", Message(kInvalid, "4a")},
      {"EPoziom", "", "1", Message(kInvalid, "")},
      {"EPoziom", "   ", "1", Message(kInvalid, "")},
      {"EPoziom", ":", "1", Message(kInvalid, ":")},
      {"EPoziom", "-1", "1", Message(kInvalid, "-1")},
      {"EPoziom", "+3", "1", Message(kInvalid, "+3")},
      {"EPoziom", "1 2", "1", Message(kInvalid, "1 2")},
      {"ELiczbaPoprawek", "0", "2", Message(kRange, "0", "1 - 3")},
      {"EPoziom", "13", "1", Message(kRange, "13", "1 - 12")},
      {"EPoziom", "007", "007", ""},
      {"EPoziom", "99999999999", "1", Message(kRange, "99999999999", "1 - 12")},
      {"EPoziom", "4294967297", "1", Message(kRange, "4294967297", "1 - 12")},  // 2^32 + 1 must not wrap
      {"ECzasReakcji", "10", "10", ""},
      {"ECzasReakcji", "11", "5", Message(kRange, "11", "1 - 10")},
      {"EPoziomNizszy", "90", "60", Message(kRange, "90", "0 - 85")},
      {"EPoziomWyzszy", "14", "80", Message(kRange, "14", "15 - 100")},
  };
  ShowForm();
  Get<TCheckBox>("CkCzasReakcji")->SetChecked(true);
  for (const auto& c : cases) {
    Application->ClearRecordedMessages();
    auto* edit = Get<TEdit>(c.edit);
    const std::string before = edit->Text();
    TypeInto(edit, c.typed);
    const auto& boxes = Application->RecordedMessages();
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.edit << " '" << c.typed << "'";
      EXPECT_EQ(edit->Text(), c.after) << c.edit << " '" << c.typed << "'";
    } else {
      // A wrong count ends the test here, as boxes[0] below must not index an empty list.
      ASSERT_EQ(boxes.size(), 1u) << c.edit << " '" << c.typed << "'";
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].type, mtError);
      EXPECT_EQ(boxes[0].buttons, TMsgDlgButtons(mbOK));
      EXPECT_EQ(boxes[0].caption, "Błąd"_cp);
      EXPECT_EQ(edit->Text(), before) << c.edit << " '" << c.typed << "'";
    }
    TypeInto(edit, before);  // the next case starts from the default again
  }
  // "007" is the number 7 for the up-down.
  TypeInto(Get<TEdit>("EPoziom"), "007");
  EXPECT_EQ(Get<TUpDown>("UDPoziom")->Position(), 7);
}

// 45 fits the form's own limits of 5 to 60; once the maximum drops to 40 the same text is refused
// and the message names the new limit. Limits remembered from the building of the form would fail
// here.
TEST_F(ValueChecksTest, TheRangeIsTheUpDownsAtTheMomentOfTheCheck) {
  ShowForm();
  Get<TUpDown>("UDCzasTreningu")->SetMax(40);
  TypeInto(Get<TEdit>("ECzasTreningu"), "45");
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Application->RecordedMessages()[0].text, Message(kRange, "45", "5 - 40"));
  EXPECT_EQ(Get<TEdit>("ECzasTreningu")->Text(), "30");
}

TEST_F(ValueChecksTest, TheRestoredTextIsTheOneTheEditHadOnEntry) {
  ShowForm();
  auto* edit = Get<TEdit>("ECzasTreningu");
  TypeInto(edit, "45");
  // The edit holds the accepted 45 when it gets the focus again, so 45 is what comes back, not the
  // default 30 and not the "x" set in between.
  edit->SetFocus();
  edit->SetText("x");
  edit->SetText("50x");
  form->CancelButton->SetFocus();
  EXPECT_EQ(edit->Text(), "45");
  // An edit that never got the focus is not checked.
  Get<TEdit>("ELiczbaPoprawek")->SetText("zz");
  // The focus goes from one button to the other without passing through ELiczbaPoprawek, so its
  // text stays.
  form->ApplyButton->SetFocus();
  EXPECT_EQ(Get<TEdit>("ELiczbaPoprawek")->Text(), "zz");
}

// The thresholds stay at least 15 apart, and the one just typed wins: 70 against 60 leaves only
// 10, so the lower one moves to 55, while 95 leaves 35 and moves nothing. EPoziomAktualny shows
// the whole numbers strictly between them, here 56-69. Unlike "007" in EPoziom, "065" is rewritten
// as "65".
TEST_F(ValueChecksTest, AcceptedThresholdsKeepTheGap) {
  const struct {
    const char* edit;
    const char* typed;
    const char *lower, *higher, *current;
  } cases[] = {
      {"EPoziomWyzszy", "70", "55", "70", "56-69"},  {"EPoziomWyzszy", "15", "0", "15", "1-14"},
      {"EPoziomWyzszy", "95", "60", "95", "61-94"},  {"EPoziomNizszy", "75", "75", "90", "76-89"},
      {"EPoziomNizszy", "85", "85", "100", "86-99"}, {"EPoziomNizszy", "10", "10", "80", "11-79"},
      {"EPoziomNizszy", "065", "65", "80", "66-79"},
  };
  ShowForm();
  for (const auto& c : cases) {
    // Puts both thresholds back to 60 and 80. These entries can shift the other threshold too:
    // after 0 and 15, typing 60 raises the higher one to 75 before 80 is typed.
    TypeInto(Get<TEdit>("EPoziomNizszy"), "60");
    TypeInto(Get<TEdit>("EPoziomWyzszy"), "80");
    Application->ClearRecordedMessages();
    TypeInto(Get<TEdit>(c.edit), c.typed);
    EXPECT_TRUE(Application->RecordedMessages().empty());
    EXPECT_EQ(Get<TEdit>("EPoziomNizszy")->Text(), c.lower) << c.edit << " " << c.typed;
    EXPECT_EQ(Get<TEdit>("EPoziomWyzszy")->Text(), c.higher) << c.edit << " " << c.typed;
    EXPECT_EQ(Get<TEdit>("EPoziomAktualny")->Text(), c.current) << c.edit << " " << c.typed;
  }
}

TEST(ValueCheck, TrimRemovesBlanksAndControlCharactersOnly) {
  EXPECT_EQ(trv::TrimBlanks(" \t\x01 4 5\x1f "), "4 5");
  // The literals are split after \xa0 because a hex escape takes in the hex digits that follow it,
  // and 5 is one.
  EXPECT_EQ(trv::TrimBlanks("\xa0"
                            "5\xa0"),
            "\xa0"
            "5\xa0");  // a Windows-1250 no-break space is no blank
  EXPECT_EQ(trv::TrimBlanks(""), "");
}

// Goes through the form's key handling instead of calling SetFocus. The refused 99 turns back into
// 30, yet the refusal does not hold the focus in the edit.
TEST_F(ValueChecksTest, TabLeavesTheEditAndTheFocusGoesOn) {
  ShowForm();
  auto* edit = Get<TEdit>("ECzasTreningu");
  edit->SetFocus();
  edit->SetText("99");
  ASSERT_TRUE(trv::PressKey(form.get(), VK_TAB));
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Application->RecordedMessages()[0].text, Message(kRange, "99", "5 - 60"));
  EXPECT_EQ(edit->Text(), "30");
  EXPECT_NE(form->ActiveControl(), edit);
  EXPECT_FALSE(edit->Focused());
}

}  // namespace
