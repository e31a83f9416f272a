// The records a session leaves, written by the code that writes them and read back by the
// report's readers: every field comes back with its value, so that a field renamed or moved on
// one side only fails here. (The exact bytes of each record are pinned where it is written.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1250.h"
#include "report/DayLogReader.h"
#include "support/SessionRecords.h"

namespace report_test {
namespace {

using namespace trv::report;

TEST(RecordsRoundTrip, TheDayLogsClosingEntriesReadBackAsWritten) {
  struct Case {
    trv::ClosingFields closing;
    bool sets;
    const char* category;
  };
  const Case cases[] = {
      // A snapshot holding the entry's own names must not be read for them.
      {{12, (9 * 60 + 41) / 86400.0, 99, true, "CkZestawy=1;CBKategoria=Pojazdy;Ekranow=7;UsrBreak=0;"_cp,
        ""},
       true,
       "Pojazdy"},
      {{0, 3 / 86400.0, 0, false, "", "skrypt"}, false, ""},
      {{250, (23 * 3600 + 59 * 60 + 59) / 86400.0, 99, false, "CkZestawy=0;"_cp, ""}, false, ""},
      // A session past a day keeps its hours.
      {{900, (25 * 3600 + 1) / 86400.0, 99, false, "CkZestawy=0;"_cp, ""}, false, ""},
  };
  for (const Case& c : cases) {
    const std::string text = trv::ClosingEntryText(c.closing);
    SCOPED_TRACE(trv::Cp1250ToUtf8(text));
    ClosingEntry e;
    ASSERT_TRUE(ParseClosingText(text, e));
    EXPECT_EQ(e.screens, c.closing.screens);
    EXPECT_NEAR(e.workTime * 86400, c.closing.workTime * 86400, 1e-6);
    EXPECT_EQ(e.userBreak, c.closing.userBreak);
    EXPECT_EQ(e.mode.sets, c.sets);
    EXPECT_EQ(e.mode.category, c.category);
    EXPECT_FALSE(e.hasResults);
  }

  // Each count distinct, so that two fields swapped or one read for another shows.
  const trv::SettingsFields written{2, 5, 9, 3, 12, 1};
  ClosingEntry e;
  ASSERT_TRUE(ParseResultsText(trv::SettingsEntryText(written), e)) << trv::SettingsEntryText(written);
  EXPECT_TRUE(e.hasResults);
  const SessionCounts& r = e.counts;
  EXPECT_EQ(std::vector<int>({r.levelStart, r.levelStop, r.correct, r.incorrect, r.total, r.timeExp}),
            std::vector<int>({2, 5, 9, 3, 12, 1}));
}

}  // namespace
}  // namespace report_test
