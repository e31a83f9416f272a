// The fixture's report as a person sees it: headless Chromium (Debian's; scripts/setup installs
// it) shows the page at the width of A4 at 96 dpi and prints it to PDF. The screenshot must
// show the title and the share chart's line and nothing beyond the right margin; the PDF must be
// A4 portrait pages that hold every session and the word tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>

#include "ReportFixture.h"
#include "common/TestFiles.h"
#include "report/ReportRun.h"

namespace report_test {
namespace {

// Takes the first of the two paths that this user may execute. An empty string means neither is
// there, and SetUp turns that into a skipped test, not a failed one.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// Runs a command with its output to a file; its exit status.
int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Browser(const std::string& chromium, const std::string& profile, const std::string& what,
                    const std::string& page) {
  // Chromium refuses to start as root with its sandbox on, so the switch is added for root alone,
  // as in a container.
  return chromium + " --headless --disable-gpu " + (::geteuid() == 0 ? "--no-sandbox " : "") +
         "--no-first-run --disable-background-networking --disable-component-update --disable-sync "
         "--hide-scrollbars --user-data-dir=" +
         profile + " " + what + " file://" + page + " >/dev/null 2>&1";
}

class ReportInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = Chromium();
    // A skip in SetUp keeps the test body from running, so the tests may take chromium_ and page_
    // as ready.
    if (chromium_.empty()) GTEST_SKIP() << "no chromium (scripts/setup installs it)";
    WriteFixture(dir_.path(), FixtureSessions());
    trv::report::ReportRequest r;
    r.logFolder = dir_.path();
    r.results = {dir_ / "trv-host-history.jsonl"};
    r.out = page_;
    r.page.patient = "Jan K.";
    // A fixed date, the day after the last session, keeps the page the same whatever day the test
    // runs.
    r.page.made = trv::EncodeDate(2026, 3, 14) + trv::EncodeTime(8, 30, 0, 0);
    trv::report::Notes notes;
    std::string error;
    ASSERT_TRUE(trv::report::MakeReport(r, notes, error)) << error;
  }

  // Must stay above page_, whose initializer uses it: members are initialized in the order they
  // are declared.
  test_support::TempDir dir_{"trv-report-browser"};
  std::string page_ = dir_ / "report.html";
  std::string chromium_;
};

TEST_F(ReportInChromium, TheFirstScreenAtA4Width) {
  const std::string png = dir_ / "first.png";
  // A4 is 210 x 297 mm, at 96 dpi 793.7 x 1122.5 pixels, hence 794 x 1123. A browser that hangs is
  // ended after 120 s, and timeout's non-zero status fails the assertion.
  ASSERT_EQ(Shell("timeout 120 " +
                  Browser(chromium_, dir_ / "profile", "--window-size=794,1123 --screenshot=" + png, page_)),
            0);
  QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  ASSERT_EQ(shot.width(), 794);
  if (const char* keep = std::getenv("TRV_KEEP_SCREENSHOT")) shot.save(keep);
  // Counts the pixels that satisfy `what`; x1 and y1 are exclusive, so 794 as x1 ends at column
  // 793, the last one.
  auto count = [&](int x0, int y0, int x1, int y1, const std::function<bool(QRgb)>& what) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += what(shot.pixel(x, y)) ? 1 : 0;
    return n;
  };
  auto dark = [](QRgb p) { return qGray(p) < 80; };
  auto white = [](QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; };
  auto shareBlue = [](QRgb p) {
    return std::abs(qRed(p) - 0x1f) < 40 && std::abs(qGreen(p) - 0x6f) < 40 && std::abs(qBlue(p) - 0xb2) < 40;
  };
  EXPECT_GT(count(30, 10, 500, 60, dark), 300) << "the title";
  EXPECT_GT(count(0, 0, 794, shot.height(), shareBlue), 500) << "the share chart's line and dots";
  // Columns 770 to 793 over the whole height. One pixel that is not near white fails the test, so
  // the scrollbars must stay hidden.
  EXPECT_EQ(count(794 - 24, 0, 794, shot.height(), [&](QRgb p) { return !white(p); }), 0)
      << "something reaches into the right margin";
}

TEST_F(ReportInChromium, PrintsOnA4PortraitPagesWithEverySession) {
  const std::string pdf = dir_ / "report.pdf";
  ASSERT_EQ(Shell("timeout 120 " + Browser(chromium_, dir_ / "profile",
                                           "--no-pdf-header-footer --print-to-pdf=" + pdf, page_)),
            0);
  ASSERT_EQ(Shell("pdfinfo " + pdf + " > " + (dir_ / "info.txt")), 0) << "pdfinfo (poppler-utils) is missing";
  const std::string info = test_support::ReadWholeFile(dir_ / "info.txt");
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  // Points, with the width first: the smaller number in front is what makes the page portrait.
  EXPECT_NE(info.find("594.96 x 841.92"), std::string::npos) << "portrait\n" << info;
  ASSERT_EQ(Shell("pdftotext " + pdf + " " + (dir_ / "text.txt")), 0);
  const std::string text = test_support::ReadWholeFile(dir_ / "text.txt");
  for (const char* words : {"Raport postępów: nazywanie obrazków", "Słowa najczęściej mylone",
                            "Słowa zawsze dobrze", "źrebię", "23:58", "Wskaźnik z gwiazdką"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  int rows = 0;
  // Counts sessions, not dates: sessions 9 and 10 share 13 February and both match the same text,
  // so 29 dates give 30. The comma after the year matches the table's "02.02.2026, 10:00" and not
  // the period in the page's head, whose dates have no comma behind them.
  for (const FixtureSession& s : FixtureSessions()) {
    int y, m, d;
    trv::DecodeDate(s.start, y, m, d);
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d,", d, m, y);
    rows += text.find(date) != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(rows, 30);
}

}  // namespace
}  // namespace report_test
