/*
 * Builds the progress report as one HTML string, with its style sheet and SVG charts inline, from
 * figures that are already worked out. Rows turns the sessions that count into table rows, one for
 * each session, week or month, and also settles the unit. The same rows then feed ShareChart,
 * LevelChart, ReactionChart and SessionTable, so a point on those charts matches a row of the
 * table. TrendChart and MinutesChart do their own grouping or take ready periods. The helpers
 * return pieces of markup that ReportPage joins in page order, so text from the data has to go
 * through Html before it reaches Cell, Grid or XLabels, which insert what they get.
 */
#include "report/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "report/TextTools.h"

namespace trv::report {

namespace {

// Units of the SVG viewBox, not pixels: the style sheet stretches the chart to the page width. The
// margins leave a plot of 680 - 46 - 14 = 620 by 210 - 12 - 34 = 164; the left one holds the value
// labels, the bottom one the item labels and the axis name.
constexpr double kWidth = 680, kHeight = 210;
constexpr double kLeft = 46, kRight = 14, kTop = 12, kBottom = 34;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

// The class names here are tied to the markup written below (few, why, n, key, legend, head), so
// renaming one means changing both places. The break rules keep a chart or a table row whole in
// print, and the header group repeats the column headings on each printed page.
const char* const kStyle = R"(
@page { size: A4 portrait; margin: 14mm 13mm; }
* { box-sizing: border-box; }
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 10pt; color: #1a1a1a;
       margin: 0 auto; max-width: 184mm; padding: 6mm 0; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
h2 { font-size: 12.5pt; margin: 7mm 0 2mm; border-bottom: 1px solid #999; padding-bottom: 1mm;
     break-after: avoid; page-break-after: avoid; }
p { margin: 1.5mm 0; }
.meta { color: #444; }
.summary { display: flex; flex-wrap: wrap; gap: 2mm; margin: 3mm 0; }
.summary div { border: 1px solid #bbb; border-radius: 2mm; padding: 1.5mm 3mm; min-width: 36mm; }
.summary b { display: block; font-size: 13pt; }
figure { margin: 2mm 0 4mm; break-inside: avoid; page-break-inside: avoid; }
figcaption { font-weight: bold; margin-bottom: 1mm; }
svg { width: 100%; height: auto; display: block; }
svg text { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11px; fill: #333; }
table { border-collapse: collapse; width: 100%; font-size: 8.5pt; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 1mm 1.4mm; text-align: left; vertical-align: top; }
th { background: #eee; }
td.n { text-align: right; white-space: nowrap; }
.legend span { display: inline-block; margin-right: 5mm; }
.key { display: inline-block; width: 4mm; height: 2.4mm; margin-right: 1mm; vertical-align: middle; }
.notes { font-size: 8.5pt; color: #444; }
.summary div.head { border: 2px solid #1f6fb2; }
.summary div.head b { font-size: 17pt; color: #1f6fb2; }
tr.few td { color: #888; }
.why { font-size: 7.5pt; color: #555; display: block; white-space: normal; text-align: left; min-width: 30mm; }
h3 { font-size: 11pt; margin: 4mm 0 1mm; }
)";

// Writes a coordinate or size for an SVG attribute. The decimal sign follows the C locale, and SVG
// needs a point, so the program must keep LC_NUMERIC at one that uses it.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// One chart's frame: horizontal grid lines with their values, the session numbers below.
class Chart {
 public:
  // Both divisors are kept above zero here, so X, Y and Band can divide without a check: a chart
  // of zeros gets a scale up to 1, and an empty one gets a single slot.
  Chart(double yMax, int count) : yMax_(yMax > 0 ? yMax : 1), count_(std::max(count, 1)) {}

  // The middle of slot i, not its edge. With 10 items a slot is 62 wide, so item 0 lies at 46 + 31
  // = 77. Callers draw bars from half a width to the left of this.
  double X(double i) const { return kLeft + (i + 0.5) * kPlotWidth / count_; }
  // SVG's y grows downwards, hence 1 minus the share. With a top of 100, the value 75 gives 12 +
  // 164 * 0.25 = 53 and zero gives 176. Values outside the scale are held at the edge of the plot.
  double Y(double v) const { return kTop + kPlotHeight * (1 - std::clamp(v / yMax_, 0.0, 1.0)); }
  // The width of one item's slot, from which the charts take their bar widths.
  double Band() const { return kPlotWidth / count_; }

  // Leaves the svg element open: each chart function appends its shapes and then the closing tag
  // when it calls Figure.
  std::string Open(const std::string& label) const {
    return "<svg viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\" role=\"img\" aria-label=\"" +
           Html(label) + "\">";
  }
  // Grid lines at each of the values, written by text.
  std::string Grid(const std::vector<double>& values, const std::function<std::string(double)>& text) const {
    std::string out;
    for (const double v : values) {
      out += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(v)) +
             "\" y2=\"" + Num(Y(v)) + "\" stroke=\"#ddd\"/>";
      // The 4 added to y drops the text's baseline so that the digits stand about level with their
      // line. The result of text goes in unescaped, so it must be plain digits and units.
      out += "<text x=\"" + Num(kLeft - 5) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\">" + text(v) +
             "</text>";
    }
    // The zero line is drawn last and darker, so it covers a pale grid line at 0. Callers may
    // therefore leave zero out of their values.
    out += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(0)) +
           "\" y2=\"" + Num(Y(0)) + "\" stroke=\"#888\"/>";
    return out;
  }
  // Labels under the plot at about ten evenly spread places; label(i) gives the text of item i.
  std::string XLabels(const std::function<std::string(int)>& label, const std::string& axis) const {
    std::string out;
    // Rounding up keeps the labels to ten at most: 25 items give a step of 3 and labels at 0, 3,
    // ... 24, nine in all; 11 items give a step of 2 and six labels.
    const int step = std::max(1, static_cast<int>(std::ceil(count_ / 10.0)));
    // The text of label goes in as it is, so the callbacks escape it themselves where needed; the
    // axis name is escaped here.
    for (int i = 0; i < count_; i += step)
      out += "<text x=\"" + Num(X(i)) + "\" y=\"" + Num(kHeight - kBottom + 14) +
             "\" text-anchor=\"middle\">" + label(i) + "</text>";
    out += "<text x=\"" + Num(kLeft + kPlotWidth / 2) + "\" y=\"" + Num(kHeight - 4) +
           "\" text-anchor=\"middle\">" + Html(axis) + "</text>";
    return out;
  }

 private:
  double yMax_;
  int count_;
};

// Starts at the first step, not at zero, because Grid draws the zero line itself: Steps(20, 4)
// gives 5, 10, 15, 20.
std::vector<double> Steps(double max, int parts) {
  std::vector<double> out;
  for (int i = 1; i <= parts; ++i) out.push_back(max * i / parts);
  return out;
}

// A round step for a chart of four steps up to at least v: 1, 2, 2.5 or 5 times a power of ten.
double NiceStep(double v) {
  // Without data the quarter is 0.25, which gives a chart up to 1 and keeps zero away from log10.
  const double quarter = v > 0 ? v / 4 : 0.25;
  // The power of ten at or below the quarter. For v = 7 the quarter is 1.75 and the magnitude 1,
  // so the loop returns 2 and the chart ends at 8.
  const double magnitude = std::pow(10.0, std::floor(std::log10(quarter)));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (quarter <= m * magnitude) return m * magnitude;
  // Reached when the quarter lies above 5 magnitudes: v = 37 gives 9.25, so the step is 10 and the
  // chart ends at 40.
  return 10 * magnitude;
}

// The caption is plain text and is escaped here; svg and legend are finished markup and must not
// be escaped again.
std::string Figure(const std::string& caption, const std::string& svg, const std::string& legend = "") {
  return "<figure><figcaption>" + Html(caption) + "</figcaption>" + svg + legend + "</figure>\n";
}

// A session's point on a line chart: the line alone shows nothing where a session has no
// neighbour (the first session, or one among sessions without that figure).
std::string Dot(double x, double y, const char* colour) {
  return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\" fill=\"" + colour + "\"/>";
}

// One row of the table and one point of the charts: a session, or the sessions of a week or a
// month summed (when there are more sessions than fit a page of rows).
struct Row {
  std::string label;  // the session's number, or the week's or month's first day
  std::string when;   // date and time, or the period
  int sessions = 0;
  double minutes = 0;
  long long tasks = 0, correct = 0, timeExp = 0;
  // Kept apart from tasks because the two can differ: a session known from a day file or the
  // history alone adds to tasks and nothing here. FirstShare divides by this count, Share by
  // tasks.
  long long recorded = 0, firstRight = 0;  // tasks of the task files, right at the first answer
  // Sums with their counts, rather than means, so that a week's mean gives each task the same
  // weight.
  double reactionSum = 0;
  long long reactionCount = 0;
  double firstReactionSum = 0;
  long long firstReactionCount = 0;
  bool historyReaction = false;  // a session's reaction is the history's (no task lines)
  // meanReaction has a meaning only while reactionCount is above zero; the shortest and longest
  // need just hasReaction.
  double meanReaction = 0, minReaction = 0, maxReaction = 0;
  bool hasReaction = false;
  int levelStart = 0, levelStop = 0;
  bool sets = false;
  // Points into the vector given to Rows, which must outlive the rows and stay unchanged. Null
  // marks a summed row, and SessionTable chooses its columns' content by that.
  const Session* session = nullptr;  // when the row is one session

  // -1 stands for no data, as in the two methods below: the charts skip negative values and the
  // table writes a dash, so a true 0% stays apart from a missing figure.
  double Share() const {
    return tasks > 0 ? 100.0 * static_cast<double>(correct) / static_cast<double>(tasks) : -1;
  }
  double FirstShare() const {
    return recorded > 0 ? 100.0 * static_cast<double>(firstRight) / static_cast<double>(recorded) : -1;
  }
  double FirstReaction() const {
    return firstReactionCount > 0 ? firstReactionSum / static_cast<double>(firstReactionCount) : -1;
  }
  // Judges the row's sum, so a week of three sessions with 2 tasks each has 6 and is not faint,
  // though each of its sessions alone would be.
  bool Few() const { return tasks < kFewTasks; }
};

// Adds one session to a row, for a single session as well as for a week or month. Sessions of one
// row must come in order of their start, since the levels kept are the first and the last ones
// met.
void AddSession(Row& r, const Session& x) {
  ++r.sessions;
  r.minutes += x.Minutes();
  r.tasks += x.total;
  r.correct += x.correct;
  r.timeExp += x.timeExp;
  r.recorded += x.tasksRecorded;
  r.firstRight += x.firstTryRight;
  if (x.hasReaction) {
    // The history's mean is the record's own (right answers summed, every answer in time counted):
    // it can lie below the shortest time, so only the task lines' means are shown and summed.
    if (x.reactionCount > 0) {
      // Mean times count gives back the session's sum. Means of 2.0 s over 10 tasks and 4.0 s over
      // 30 make 140 / 40 = 3.5 s, where a plain mean of the two would say 3.0.
      r.reactionSum += x.meanReaction * x.reactionCount;
      r.reactionCount += x.reactionCount;
      r.meanReaction = r.reactionSum / static_cast<double>(r.reactionCount);
    }
    // hasReaction still tells here whether an earlier session set the range, so it may be set only
    // after these two lines. Otherwise the first session would be compared with the initial 0 and
    // the shortest time would stay 0.
    r.minReaction = r.hasReaction ? std::min(r.minReaction, x.minReaction) : x.minReaction;
    r.maxReaction = r.hasReaction ? std::max(r.maxReaction, x.maxReaction) : x.maxReaction;
    r.hasReaction = true;
    // One session with the history's figures is enough to mark the whole row, because its times
    // may be the shortest or longest shown.
    r.historyReaction = r.historyReaction || x.reactionCount == 0;
  }
  // A session without known first answers has a count of 0 and so adds nothing.
  r.firstReactionSum += x.firstReactionMean * x.firstReactionCount;
  r.firstReactionCount += x.firstReactionCount;
  if (x.mode.sets) {
    // The row was counted above, so sessions == 1 means this is its first. Later sessions on the
    // sets can keep the flag but not raise it again: sets, level, sets gives true, false, false. A
    // mixed week thus counts as a level row.
    r.sets = r.sessions == 1 || r.sets;
  } else {
    // Zero means that no level was closed, so such sessions leave the levels alone. Sessions of 0
    // to 0, 3 to 5 and 5 to 6 give a row of 3 to 6.
    if (r.levelStart == 0) r.levelStart = x.levelStart;
    if (x.levelStop > 0) r.levelStop = x.levelStop;
    r.sets = false;
  }
}

// What one row stands for. It decides the axis name, the table's columns and whether missed words
// list session numbers.
enum class Unit { kSession, kWeek, kMonth };

TDateTime MonthOf(TDateTime t) {
  int y, m, d;
  DecodeDate(t, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime WeekOf(TDateTime t) {
  // Day 0 of TDateTime is a Saturday, so day 2 is a Monday and (d + 5) % 7 counts the days since
  // Monday. Day 45000, a Wednesday, gives 2 and so 44998. The second + 7 and % 7 keep the
  // remainder from being negative for days before day 0.
  const long long d = static_cast<long long>(std::floor(t));
  return static_cast<TDateTime>(d - ((d + 5) % 7 + 7) % 7);
}

// The closed sessions as rows: one each up to kSessionRows, else summed by week, or by month when
// the weeks are more than kSessionRows too.
std::vector<Row> Rows(const std::vector<Session>& s, Unit& unit) {
  // Collected first because the number of counted sessions, not of all listed ones, decides
  // whether each gets a row.
  std::vector<const Session*> closed;
  for (const Session& x : s)
    if (x.Counted()) closed.push_back(&x);
  std::vector<Row> rows;
  unit = Unit::kSession;
  if (closed.size() <= kSessionRows) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (!s[i].Counted()) continue;
      Row r;
      // The number is the place in the full list, uncounted sessions included. With the second of
      // three never closed, the rows are 1 and 3. The lists under the table and the sessions given
      // with missed words use the same numbers.
      r.label = std::to_string(i + 1);
      r.when = PolishDateTime(s[i].start);
      r.session = &s[i];
      AddSession(r, s[i]);
      // In sets mode the session's two fields hold category numbers, which must not reach the
      // level chart. The table reads them through r.session instead.
      r.levelStart = s[i].mode.sets ? 0 : s[i].levelStart;
      r.levelStop = s[i].mode.sets ? 0 : s[i].levelStop;
      r.sets = s[i].mode.sets;
      rows.push_back(r);
    }
    return rows;
  }
  std::set<TDateTime> weeks;
  for (const Session* x : closed) weeks.insert(WeekOf(x->start));
  // Counts the weeks that had sessions; empty weeks take no place and get no row.
  unit = weeks.size() <= kSessionRows ? Unit::kWeek : Unit::kMonth;
  // Ordered by the first day, so the rows come out in time order. Within a period the sessions
  // keep the order of s, which AddSession needs for the levels.
  std::map<TDateTime, Row> by;
  for (const Session* x : closed) {
    const TDateTime first = unit == Unit::kWeek ? WeekOf(x->start) : MonthOf(x->start);
    AddSession(by[first], *x);
  }
  for (auto& [first, r] : by) {
    int y, m, d;
    DecodeDate(first, y, m, d);
    if (unit == Unit::kWeek) {
      // Shortens the year to two digits to fit under a chart: 04.03.2024 becomes 04.03.24.
      r.label = PolishDate(first).substr(0, 6) + PolishDate(first).substr(8, 2);
      // Six days after the Monday is the Sunday, so the period shown includes both ends.
      r.when = PolishDate(first) + " – " + PolishDate(first + 6);
    } else {
      char label[16];
      std::snprintf(label, sizeof label, "%02d.%02d", m, y % 100);
      r.label = label;
      r.when = (m < 10 ? "0" : "") + std::to_string(m) + "." + std::to_string(y);
    }
    rows.push_back(r);
  }
  return rows;
}

const char* UnitAxis(Unit unit) {
  return unit == Unit::kSession ? "numer sesji" : unit == Unit::kWeek ? "tydzień od poniedziałku" : "miesiąc";
}

std::string ShareChart(const std::vector<Row>& rows, Unit unit) {
  // The scale is fixed at 100 so that charts of different periods can be compared by eye.
  const Chart c(100, static_cast<int>(rows.size()));
  std::string svg = c.Open("Odsetek dobrych odpowiedzi");
  svg += c.Grid({0, 25, 50, 75, 100}, [](double v) { return Decimal(v, 0) + "%"; });
  std::string first, final, dots;
  auto dot = [&](double x, double y, const char* r, const char* colour, bool faint) {
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + r + "\" fill=\"" + colour +
           "\" fill-opacity=\"" + (faint ? "0.3" : "1") + "\"/>";
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const double x = c.X(static_cast<double>(i));
    if (r.FirstShare() >= 0) {
      // A row of few tasks gets a faint dot but no place in the line, which then runs straight
      // between its neighbours.
      if (!r.Few()) first += Num(x) + "," + Num(c.Y(r.FirstShare())) + " ";
      // Above 120 rows the dots would run together, so the lines stand alone.
      if (rows.size() <= 120) dots += dot(x, c.Y(r.FirstShare()), "3", "#1f6fb2", r.Few());
    }
    if (r.Share() >= 0) {
      if (!r.Few()) final += Num(x) + "," + Num(c.Y(r.Share())) + " ";
      // Drawn after the first-try dot and a little smaller, so where both shares are equal the
      // darker dot still shows as a rim around this one.
      if (rows.size() <= 120) dots += dot(x, c.Y(r.Share()), "2.5", "#8fb8de", r.Few());
    }
  }
  svg +=
      "<polyline fill=\"none\" stroke=\"#8fb8de\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" points=\"" +
      final + "\"/>";
  svg += "<polyline fill=\"none\" stroke=\"#1f6fb2\" stroke-width=\"2\" points=\"" + first + "\"/>" + dots;
  svg += c.XLabels([&](int i) { return Html(rows[static_cast<std::size_t>(i)].label); }, UnitAxis(unit));
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#1f6fb2\"></i>dobrze za pierwszym "
      "razem</span>"
      "<span><i class=\"key\" style=\"background:#8fb8de\"></i>dobrze ostatecznie (także po "
      "poprawkach)</span></p>"
      "<p class=\"notes\">Blade punkty: mniej niż " +
      std::to_string(kFewTasks) + " zadań; nie wchodzą do linii.</p>";
  return Figure("Odsetek dobrych odpowiedzi", svg + "</svg>", legend);
}

// The trend by week (by month when the weeks are more than a chart holds): the share right at the
// first answer, and right in the end, of the sessions of at least kFewTasks tasks, each point with
// the number of tasks behind it.
std::string TrendChart(const std::vector<Session>& s) {
  // Both groupings are filled in one pass, since the number of weeks is known only after the last
  // session.
  std::map<TDateTime, Row> weeks, months;
  for (const Session& x : s) {
    // Short sessions are dropped one by one before summing, unlike in Rows. A week of five
    // sessions of 4 tasks has no point here, though it makes a row of 20 tasks in the table.
    if (!x.Counted() || x.Few()) continue;
    AddSession(weeks[WeekOf(x.start)], x);
    AddSession(months[MonthOf(x.start)], x);
  }
  // Weeks without a session are not counted and get no slot, so neighbouring points can lie more
  // than a week apart.
  const bool byWeek = weeks.size() <= 60;
  const std::map<TDateTime, Row>& by = byWeek ? weeks : months;
  // An empty string leaves the chart out of the page altogether.
  if (by.empty()) return "";
  // The pointers refer to entries of weeks or months, which are not changed from here on.
  std::vector<std::pair<TDateTime, const Row*>> points;
  for (const auto& [first, r] : by) points.push_back({first, &r});
  const Chart c(100, static_cast<int>(points.size()));
  const std::string caption = byWeek ? "Trafność tygodniowo" : "Trafność miesięcznie";
  std::string svg = c.Open(caption);
  svg += c.Grid({0, 25, 50, 75, 100}, [](double v) { return Decimal(v, 0) + "%"; });
  std::string first, final, marks;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Row& r = *points[i].second;
    const double x = c.X(static_cast<double>(i));
    if (r.Share() >= 0) final += Num(x) + "," + Num(c.Y(r.Share())) + " ";
    // The number is written above this value. Without task lines it falls back to the share right
    // in the end, and the number of tasks falls back from recorded to tasks with it, so the number
    // is the base of the share it stands over.
    const double shown = r.FirstShare() >= 0 ? r.FirstShare() : r.Share();
    if (r.FirstShare() >= 0) first += Num(x) + "," + Num(c.Y(r.FirstShare())) + " ";
    if (points.size() <= 60) {
      // The second dot is needed only where both shares exist; with the final share alone, the
      // next line draws that dot in the pale colour.
      if (r.FirstShare() >= 0 && r.Share() >= 0) marks += Dot(x, c.Y(r.Share()), "#8fb8de");
      marks += Dot(x, c.Y(shown), r.FirstShare() >= 0 ? "#1f6fb2" : "#8fb8de");
      marks += "<text x=\"" + Num(x) + "\" y=\"" + Num(c.Y(shown) - 6) +
               "\" text-anchor=\"middle\" font-size=\"9\">" +
               Whole(r.FirstShare() >= 0 ? r.recorded : r.tasks) + "</text>";
    }
  }
  svg +=
      "<polyline fill=\"none\" stroke=\"#8fb8de\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" points=\"" +
      final + "\"/><polyline fill=\"none\" stroke=\"#1f6fb2\" stroke-width=\"2\" points=\"" + first + "\"/>" +
      marks;
  svg += c.XLabels(
      [&](int i) {
        const TDateTime day = points[static_cast<std::size_t>(i)].first;
        int y, m, d;
        DecodeDate(day, y, m, d);
        char label[16];
        // A week from 4 March 2024 is labelled 04.03, the month 03.24.
        std::snprintf(label, sizeof label, "%02d.%02d", byWeek ? d : m, byWeek ? m : y % 100);
        return std::string(label);
      },
      byWeek ? "tydzień od poniedziałku (dzień.miesiąc)" : "miesiąc");
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#1f6fb2\"></i>dobrze za pierwszym "
      "razem</span>"
      "<span><i class=\"key\" style=\"background:#8fb8de\"></i>dobrze ostatecznie</span></p><p "
      "class=\"notes\">Nad "
      "punktem: liczba zadań, z których go policzono. Sesje krótsze niż " +
      std::to_string(kFewTasks) + " zadań nie wchodzą do trendu.</p>";
  return Figure(caption, svg + "</svg>", legend);
}

// Sessions on the sets stay off this chart: their numbers are categories (the table names them).
// The line joins only neighbouring level sessions: a session on the sets breaks it.
std::string LevelChart(const std::vector<Row>& rows, Unit unit) {
  // At least 1, so that a chart without any level still has a scale and a grid line.
  int top = 1;
  bool anySets = false;
  for (const Row& r : rows) {
    anySets = anySets || r.sets;
    if (!r.sets) top = std::max({top, r.levelStart, r.levelStop});
  }
  const Chart c(top, static_cast<int>(rows.size()));
  std::string svg = c.Open("Poziom na początku i na końcu");
  std::vector<double> levels;
  // Whole division keeps the grid on whole levels: a top of 20 gives a step of 3 and lines at 3,
  // 6, ... 18, while tops below 12 give a line for each level.
  const int step = std::max(1, top / 6);
  for (int l = step; l <= top; l += step) levels.push_back(l);
  svg += c.Grid(levels, [](double v) { return std::to_string(static_cast<int>(v)); });
  std::string start, lines, stop, dots;
  const double w = std::max(1.0, c.Band() * 0.6);
  // Ends the current stretch of the line as a polyline of its own and starts a new one. An empty
  // stretch writes nothing, so calling it twice in a row does no harm.
  auto flush = [&] {
    if (!stop.empty())
      lines += "<polyline fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\" points=\"" + stop + "\"/>";
    stop.clear();
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row where no level was closed breaks the line too, since a 0 would be drawn as a fall to
    // the bottom.
    if (rows[i].levelStop <= 0 || rows[i].sets) {
      flush();
      continue;
    }
    const double x = c.X(static_cast<double>(i));
    if (rows[i].levelStart > 0)
      start += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num(c.Y(rows[i].levelStart) - 1.5) +
               "\" width=\"" + Num(w) + "\" height=\"3\" fill=\"#9aa5b1\"/>";
    stop += Num(x) + "," + Num(c.Y(rows[i].levelStop)) + " ";
    if (rows.size() <= 120) dots += Dot(x, c.Y(rows[i].levelStop), "#c0392b");
  }
  // The last stretch has no gap after it, so it must be written here or it would be missing.
  flush();
  // Later shapes cover earlier ones in SVG: the start marks lie lowest, the dots on top.
  svg += start + lines + dots;
  svg += c.XLabels([&](int i) { return Html(rows[static_cast<std::size_t>(i)].label); }, UnitAxis(unit));
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#9aa5b1\"></i>poziom na początku</span>"
      "<span><i class=\"key\" style=\"background:#c0392b\"></i>poziom na końcu</span></p>" +
      std::string(anySets
                      ? "<p class=\"notes\">Sesje na zestawach (kategoriach) nie mają poziomu: nie ma ich na "
                        "wykresie, a linia ich nie przeskakuje; ich kategorię podaje tabela sesji.</p>"
                      : "");
  return Figure("Poziom na początku i na końcu", svg + "</svg>", legend);
}

std::string ReactionChart(const std::vector<Row>& rows, Unit unit) {
  double top = 0;
  for (const Row& r : rows)
    if (r.hasReaction) top = std::max(top, r.maxReaction);
  // The scale comes from the longest time, rounded up, so the ranges fit without being cut at the
  // top.
  const double step = NiceStep(top);
  const Chart c(4 * step, static_cast<int>(rows.size()));
  std::string svg = c.Open("Czas reakcji w sekundach");
  svg += c.Grid(Steps(4 * step, 4), [step](double v) {
    // Enough decimals to tell the steps apart: 0.25 is written with two and 2.5 with one, while
    // steps of 5 and more are whole.
    return Decimal(v, step < 1 ? 2 : step < 5 ? 1 : 0) + " s";
  });
  std::string mean, first, dots;
  // Held between 1 and 6 units, so that the ranges stay visible in a crowded chart and narrow in
  // one with few rows.
  const double w = std::clamp(c.Band() * 0.4, 1.0, 6.0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (!r.hasReaction) continue;
    const double x = c.X(static_cast<double>(i));
    // The range at least 3 high about its middle, so that a session whose reactions all took the
    // same time shows it too.
    const double high = c.Y(r.maxReaction), low = c.Y(r.minReaction);
    const double height = std::max(3.0, low - high);
    // With high and low both at 100 the height is 3 and the top edge 98.5, so the mark stays
    // centred on the value.
    svg += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num((high + low - height) / 2) + "\" width=\"" +
           Num(w) + "\" height=\"" + Num(height) + "\" fill=\"#e0a040\" fill-opacity=\"" +
           (r.Few() ? "0.3" : "1") + "\"/>";
    // Rows whose times come from the history alone show their range but have no mean, so they add
    // nothing to the line or the dots.
    if (!r.Few() && r.reactionCount > 0) mean += Num(x) + "," + Num(c.Y(r.meanReaction)) + " ";
    if (!r.Few() && r.FirstReaction() >= 0) first += Num(x) + "," + Num(c.Y(r.FirstReaction())) + " ";
    if (rows.size() <= 120 && r.reactionCount > 0) dots += Dot(x, c.Y(r.meanReaction), "#7a4a00");
  }
  svg +=
      "<polyline fill=\"none\" stroke=\"#7a4a00\" stroke-width=\"2\" points=\"" + mean + "\"/>" +
      "<polyline fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" points=\"" +
      first + "\"/>" + dots;
  svg += c.XLabels([&](int i) { return Html(rows[static_cast<std::size_t>(i)].label); }, UnitAxis(unit));
  const std::string legend =
      "<p class=\"legend\"><span><i class=\"key\" style=\"background:#7a4a00\"></i>średnio do ostatniej "
      "odpowiedzi</span><span><i class=\"key\" style=\"background:#2e7d32\"></i>średnio do pierwszej "
      "odpowiedzi</span><span><i class=\"key\" style=\"background:#e0a040\"></i>od najkrótszego do "
      "najdłuższego</span></p>";
  return Figure("Czas reakcji (zadania z odpowiedzią w czasie, od pokazania zadania)", svg + "</svg>",
                legend);
}

std::string MinutesChart(const std::string& caption, const std::vector<PeriodMinutes>& periods, bool weeks) {
  // The periods are empty when they would be too many to draw (kMaxDays and kMaxWeeks) or when
  // there are none; a sentence then takes the chart's place.
  if (periods.empty()) return "<p>" + Html(caption) + ": okres zbyt długi na wykres.</p>\n";
  double top = 0;
  for (const PeriodMinutes& p : periods) top = std::max(top, p.minutes);
  const double step = NiceStep(top);
  const Chart c(4 * step, static_cast<int>(periods.size()));
  std::string svg = c.Open(caption);
  svg += c.Grid(Steps(4 * step, 4), [step](double v) { return Decimal(v, step < 1 ? 2 : step < 5 ? 1 : 0); });
  // Long spans would make hair-thin bars: 700 days leave a slot of 0.89 and a bar of 0.66, which
  // is raised to 0.8.
  const double w = std::max(0.8, c.Band() * 0.75);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    // A day or week without practice keeps its empty slot, so gaps in the exercises can be seen,
    // unlike in the trend chart.
    if (periods[i].minutes <= 0) continue;
    const double x = c.X(static_cast<double>(i));
    svg += "<rect x=\"" + Num(x - w / 2) + "\" y=\"" + Num(c.Y(periods[i].minutes)) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(c.Y(0) - c.Y(periods[i].minutes)) + "\" fill=\"#3c8d5a\"/>";
  }
  // Day and month; with the year's last two digits when the chart spans more than one year.
  int firstYear, lastYear, m, d;
  DecodeDate(periods.front().first, firstYear, m, d);
  DecodeDate(periods.back().first, lastYear, m, d);
  const std::size_t cut = firstYear == lastYear ? 5 : 8;
  svg += c.XLabels(
      [&](int i) {
        std::string date = PolishDate(periods[static_cast<std::size_t>(i)].first);
        // Drops the century, so 04.03.2024 becomes 04.03.24, the 8 characters that are kept.
        if (cut == 8) date.erase(6, 2);
        return date.substr(0, cut);
      },
      weeks ? "tydzień od poniedziałku (dzień.miesiąc), minuty" : "dzień (dzień.miesiąc), minuty");
  return Figure(caption, svg + "</svg>");
}

// numbers may be cut short while count is the full number: 20 numbers with a count of 25 end in "
// i 5 innych".
std::string SessionList(const std::vector<int>& numbers, int count) {
  std::string out;
  for (const int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
  if (count > static_cast<int>(numbers.size()))
    out += " i " + std::to_string(count - static_cast<int>(numbers.size())) + " innych";
  return out;
}

// The text is inserted as markup, because some cells hold line breaks and spans. Callers escape
// names and other data first.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

std::string Level(int v) { return v > 0 ? std::to_string(v) : "–"; }

// The levels at the start and the end, or in sets mode the categories' numbers and the name of the
// one the session ended on (the settings snapshot names only that one).
std::string LevelOrCategory(const Session& x) {
  // The levels can be read as levels only outside sets mode; below this line the same two fields
  // are category numbers.
  if (!x.mode.sets) return Level(x.levelStart) + " → " + Level(x.levelStop);
  const std::string name = x.mode.category.empty() ? "" : Html(x.mode.category);
  // Both numbers are shown only when the session moved between categories. Otherwise the name
  // alone is clearer, and the number serves when there is no name.
  if (x.levelStart > 0 && x.levelStop > 0 && x.levelStart != x.levelStop)
    return "kategorie nr " + std::to_string(x.levelStart) + " → " + std::to_string(x.levelStop) +
           (name.empty() ? "" : " (na końcu: " + name + ")");
  if (!name.empty()) return "kategoria: " + name;
  return x.levelStop > 0 ? "kategoria nr " + std::to_string(x.levelStop) : "kategoria";
}

// Rounded to a whole percent, so 2 of 3 gives 67%; a dash when there is nothing to divide by.
std::string PercentOf(int part, int whole) {
  return whole > 0 ? Whole(static_cast<long long>(std::lround(100.0 * part / whole))) + "%" : "–";
}

const char* CueName(char cue) {
  // Whatever is neither h nor l gets the last text, so a new kind of cue needs its own case here.
  return cue == 'h' ? "usłyszane słowo" : cue == 'l' ? "pierwsze litery" : "mniej słów do wyboru";
}

// The cues' section: shown only when some task had a cue.
std::string CueSection(const ProgressFigures& f) {
  if (f.cueWeeks.empty()) return {};
  std::string h = "<h2>Podpowiedzi</h2>\n";
  h += "<p>Zadanie z podpowiedzią nie liczy się w raporcie jako dobre za pierwszym razem, także gdy "
       "pierwsza odpowiedź po podpowiedzi była dobra.</p>\n";
  h += "<table><thead><tr><th>Tydzień od</th><th>Zadania</th><th>Dobrze za 1. razem, bez podpowiedzi</th>"
       "<th>Z podpowiedzią</th><th>Dobrze po podpowiedzi</th><th>Dobrze "
       "ostatecznie</th></tr></thead><tbody>\n";
  for (const CueWeek& w : f.cueWeeks) {
    // The share after a cue is taken of the cued tasks, the other two shares of all the week's
    // tasks, so the columns do not add up to 100%.
    h += "<tr>" + Cell(PolishDate(w.first)) + Cell(Whole(w.tasks), true) +
         Cell(PercentOf(w.firstTryNoCue, w.tasks), true) + Cell(Whole(w.cued), true) +
         Cell(PercentOf(w.cuedRight, w.cued), true) + Cell(PercentOf(w.right, w.tasks), true) + "</tr>\n";
  }
  h += "</tbody></table>\n";
  const CueHelp* best = nullptr;
  // Compares the shares by cross-multiplying, without division: 3 of 4 beats 5 of 8 because 3 * 8
  // = 24 is more than 5 * 4 = 20. On a tie the earlier cue stays. A cue that was never the last
  // one is passed over.
  for (const CueHelp& c : f.cueHelp)
    if (c.last > 0 && (!best || c.right * best->last > best->right * c.last)) best = &c;
  std::string list;
  for (const CueHelp& c : f.cueHelp)
    if (c.last > 0)
      list += std::string(list.empty() ? "" : ", ") + CueName(c.cue) + ": " + Whole(c.right) + " z " +
              Whole(c.last) + " (" + PercentOf(c.right, c.last) + ")";
  // best is set exactly when the list has an entry, since both loops pass over the same cues.
  if (best)
    h += "<p>Najbardziej pomogła podpowiedź: <b>" + std::string(CueName(best->cue)) +
         "</b>. Dobre odpowiedzi po ostatniej podpowiedzi danego rodzaju: " + list + ".</p>\n";
  return h;
}

std::string Percent(double share) { return share >= 0 ? Decimal(share, 1) + "%" : "–"; }

// Returns markup with a line break, so it goes to Cell without Html. A row with the history's
// figures alone reads like "– (1,2–8,4)†": its range without a mean.
std::string Reaction(const Row& r) {
  if (!r.hasReaction) return "–";
  std::string text = (r.reactionCount > 0 ? Decimal(r.meanReaction, 1) : std::string("–")) + " (" +
                     Decimal(r.minReaction, 1) + "–" + Decimal(r.maxReaction, 1) + ")" +
                     (r.historyReaction ? "†" : "");
  if (r.FirstReaction() >= 0) text += "<br>1.: " + Decimal(r.FirstReaction(), 1);
  return text;
}

std::string SessionTable(const std::vector<Row>& rows, Unit unit, const std::vector<Session>& s) {
  std::string h;
  if (unit != Unit::kSession)
    h += std::string("<p>Sesji jest więcej, niż mieści strona wierszy: tabela sumuje je ") +
         (unit == Unit::kWeek ? "po tygodniach" : "po miesiącach") + ".</p>\n";
  // The headings must match the cells written in the loop. Both layouts have ten columns: session
  // rows end with how the session ended, while summed rows have the number of sessions in third
  // place instead.
  h +=
      std::string("<table><thead><tr><th>") + (unit == Unit::kSession ? "Nr" : "Okres") + "</th><th>" +
      (unit == Unit::kSession ? "Data i godzina" : "Od – do") + "</th>" +
      (unit == Unit::kSession ? "" : "<th>Sesje</th>") +
      "<th>Minuty</th><th>Poziom albo kategoria</th><th>Zadania (po czasie)</th><th>Dobrze za 1. razem</th>"
      "<th>Dobrze ostatecznie</th><th>Czas reakcji [s] średnio (zakres); 1. odpowiedź</th><th>Wskaźnik</th>" +
      (unit == Unit::kSession ? "<th>Jak się skończyła</th>" : "") + "</tr></thead><tbody>\n";
  for (const Row& r : rows) {
    const Session* x = r.session;
    h +=
        std::string(r.Few() ? "<tr class=\"few\">" : "<tr>") + Cell(Html(r.label), true) + Cell(Html(r.when));
    if (!x) h += Cell(Whole(r.sessions), true);
    h += Cell(Decimal(r.minutes, 1), true);
    if (x)
      h += Cell(LevelOrCategory(*x));
    else
      h += Cell(r.levelStart > 0 ? Level(r.levelStart) + " → " + Level(r.levelStop) : "–");
    h += Cell(Whole(r.tasks) + " (" + Whole(r.timeExp) + ")", true) + Cell(Percent(r.FirstShare()), true) +
         Cell(Percent(r.Share()), true) + Cell(Reaction(r), true);
    if (x) {
      // A session without tasks gets a dash even if a score is recorded.
      const std::string index =
          x->hasScore && x->total > 0 ? Decimal(x->score, 1) + (x->scoreFromTasks ? "*" : "") : "–";
      // The legend above says once what the index means; a row says more only where the number
      // alone would mislead: every answer right in the end, or no task at all.
      const bool special = x->total == 0 || x->correct == x->total;
      h += Cell(index + (special ? "<br><span class=\"why\">" + Html(ExplainIndex(*x)) + "</span>" : ""),
                true) +
           Cell(Html(EndText(x->end, x->endDetail)));
    } else {
      // The index belongs to one session and is not summed, so weeks and months have none.
      h += Cell("–", true);
    }
    h += "</tr>\n";
  }
  h += "</tbody></table>\n";
  h +=
      "<p class=\"notes\">Za 1. razem: zadania, w których pierwsza wybrana odpowiedź była dobra (z plików "
      "zadań). "
      "Ostatecznie: także dobre po poprawkach. Czas reakcji: od pokazania zadania do ostatniej odpowiedzi, "
      "bez pauz, w zadaniach z odpowiedzią w czasie (dobrych i złych); „1.” – do pierwszej odpowiedzi. "
      "† najkrótszy i najdłuższy czas z historii wyników programu (brak plików zadań); jej średniej raport "
      "nie podaje, bo "
      "liczy ona tylko dobre odpowiedzi, a dzieli przez wszystkie. Wskaźnik z gwiazdką (*) obliczono z zadań "
      "sesji, bo historia wyników go nie zawiera. Wiersze blade: mniej niż " +
      std::to_string(kFewTasks) + " zadań.</p>\n";
  std::string open;
  // Goes on counting after the list is full, since the increment stands before the comparison with
  // 20 takes effect: 23 unclosed sessions list 20 and announce 3 more. These lists run over s,
  // because uncounted sessions have no row.
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].unclosed && count++ < 20)
      open += "<li>nr " + std::to_string(i + 1) + ", " + PolishDateTime(s[i].start) +
              " (zadania: " + Whole(s[i].tasksRecorded) + ")</li>";
  std::string robot;
  int robots = 0;
  // A robot session that never closed appears in the unclosed list alone, so no session is listed
  // twice.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].robot && !s[i].unclosed && robots++ < 40)
      robot += (robot.empty() ? "" : ", ") + std::to_string(i + 1);
  if (robots > 0)
    h += "<h3>Sesje robota i pokazu</h3><p>Sesje, w których odpowiadał robot programu albo tryb pokazu (nr " +
         robot + (robots > 40 ? " i " + Whole(robots - 40) + " dalszych" : "") +
         "), nie wchodzą do liczb ani wykresów raportu; trv-report --with-robot je dołącza.</p>\n";
  if (count > 0)
    h += "<h3>Sesje niezamknięte</h3><p>Tych sesji program nie zamknął (został przerwany albo sesja jeszcze "
         "trwa): ich zadań nie liczy żadna liczba tego raportu.</p><ul class=\"notes\">" +
         open + (count > 20 ? "<li>… i " + Whole(count - 20) + " dalszych</li>" : "") + "</ul>\n";
  return h;
}

}  // namespace

// Puts the page together in reading order: heading, summary, charts, words, cues, sessions, notes.
// It expects the sessions sorted by start, since the period is taken from the first and the last.
std::string ReportPage(const ProgressFigures& f, const PageOptions& o, const Notes& notes) {
  const std::vector<Session>& s = f.sessions;
  std::string h = "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">";
  h += "<title>Raport postępów" + (o.patient.empty() ? "" : " – " + Html(o.patient)) + "</title>";
  h += "<style>" + std::string(kStyle) + "</style></head><body>\n";
  h += "<h1>Raport postępów: nazywanie obrazków</h1>\n";
  if (!o.patient.empty()) h += "<p><b>Pacjent:</b> " + Html(o.patient) + "</p>\n";
  std::string period;
  // Covers the uncounted sessions too, so the period can be wider than the days the figures come
  // from.
  if (!s.empty()) period = PolishDate(s.front().start) + " – " + PolishDate(s.back().start);
  // Zero means no bound, so either side of the chosen range may be missing.
  if (o.from > 0 || o.to > 0)
    period += " (wybrano: " + (o.from > 0 ? "od " + PolishDate(o.from) : std::string()) +
              (o.from > 0 && o.to > 0 ? " " : "") + (o.to > 0 ? "do " + PolishDate(o.to) : std::string()) +
              ")";
  h += "<p class=\"meta\">Okres: " + (period.empty() ? std::string("brak sesji") : period) +
       ". Raport z dnia " + PolishDateTime(o.made) + ". Czas lokalny.</p>\n";

  // Tasks and right answers are added up and divided once at the end, so a long session weighs
  // more than a short one.
  long long total = 0, correct = 0, timeExp = 0, recorded = 0, firstRight = 0;
  double minutes = 0;
  int practisedDays = 0;
  std::size_t closed = 0;
  for (const Session& x : s) {
    if (!x.Counted()) continue;
    ++closed;
    total += x.total;
    correct += x.correct;
    timeExp += x.timeExp;
    recorded += x.tasksRecorded;
    firstRight += x.firstTryRight;
    minutes += x.Minutes();
  }
  auto share = [](long long part, long long whole) {
    return whole > 0 ? Decimal(100.0 * static_cast<double>(part) / static_cast<double>(whole), 1) + "%"
                     : std::string("–");
  };
  // The list of days is empty when the sessions span too long a time; the tile with this number is
  // then left out rather than showing 0.
  for (const PeriodMinutes& d : f.days) practisedDays += d.sessions > 0 ? 1 : 0;
  h += "<div class=\"summary\">";
  // This share is taken of the tasks in the task files, the next one of the sessions' totals. The
  // two bases can differ, which is why this one is written out under the figure.
  h += "<div class=\"head\">Dobrze za pierwszym razem<b>" + share(firstRight, recorded) + "</b>" +
       (recorded > 0 ? Whole(firstRight) + " z " + Whole(recorded) + " zadań"
                     : std::string("brak plików zadań")) +
       "</div>";
  h += "<div>Dobrze ostatecznie (z poprawkami)<b>" + share(correct, total) + "</b></div>";
  h += "<div>Sesje<b>" + Whole(static_cast<long long>(closed)) + "</b></div>";
  if (!f.days.empty()) h += "<div>Dni z ćwiczeniami<b>" + Whole(practisedDays) + "</b></div>";
  h += "<div>Czas pracy<b>" + Decimal(minutes, 0) + " min</b></div>";
  h += "<div>Zadania<b>" + Whole(total) + "</b></div>";
  h += "<div>Po czasie<b>" + Whole(timeExp) + "</b></div>";
  h += "</div>\n";
  // With cues in the figures, the first try is said to be unaided.
  h += std::string("<p><b>Dobrze za pierwszym razem</b> to zadania, w których pacjent od razu") +
       (f.cueWeeks.empty() ? "" : ", bez podpowiedzi,") + " wybrał właściwe słowo. " +
       "<b>Dobrze ostatecznie</b> liczy też zadania rozwiązane dopiero po poprawkach. "
       "<b>Wskaźnik</b> sesji łączy trafność ostateczną z poprawkami i przekroczeniami czasu: 100 to "
       "wszystkie odpowiedzi dobre, bez poprawek i w czasie; 0 – połowa odpowiedzi dobra; wartości ujemne – "
       "mniej niż połowa (najniżej −100). Poprawki i przekroczenia czasu zbliżają wskaźnik do zera.</p>\n";

  // Rows sets the unit, so it must run before the charts, the missed words and the session table
  // use it.
  Unit unit = Unit::kSession;
  const std::vector<Row> rows = Rows(s, unit);
  // With nothing but unclosed or robot sessions there are no rows and no charts, yet the session
  // section further down still lists those sessions.
  if (!rows.empty()) {
    h += "<h2>Wykresy</h2>\n";
    h += TrendChart(s) + ShareChart(rows, unit) + LevelChart(rows, unit) + ReactionChart(rows, unit);
    h += MinutesChart("Minuty ćwiczeń dziennie", f.days, false);
    h += MinutesChart("Minuty ćwiczeń tygodniowo", f.weeks, true);
  }

  h += "<h2>Słowa najczęściej mylone</h2>\n";
  // An empty list has two meanings, told apart by the number of task lines: no word was missed, or
  // there was nothing to judge by.
  if (f.missed.empty()) {
    h += f.tasks > 0 ? "<p>Każde słowo było dobrze za pierwszym razem.</p>\n"
                     : "<p>Brak plików zadań w tym okresie.</p>\n";
  } else {
    h += "<p class=\"notes\">Pomyłka: zadanie, w którym pierwsza odpowiedź nie była dobra (także brak "
         "odpowiedzi w czasie). Obok słowa wybierane zamiast właściwego: podobne znaczeniem wskazują na "
         "błąd znaczeniowy, podobne wyglądem – na błąd w czytaniu liter.</p>\n";
    h += "<table><thead><tr><th>Słowo</th><th>Pomyłki</th><th>Pokazane</th><th>Dobrze ostatecznie</th>"
         "<th>Wybierane zamiast</th><th>Sesje z pomyłką (numery)</th></tr></thead><tbody>\n";
    for (std::size_t i = 0; i < f.missed.size() && i < kListedWords; ++i) {
      const WordFigures& w = f.missed[i];
      std::string chosen;
      // The four words chosen most often, as the list is sorted that way; the rest are only
      // counted.
      for (std::size_t k = 0; k < w.chosen.size() && k < 4; ++k)
        chosen += (k ? ", " : "") + Html(w.word) + " → " + Html(w.chosen[k].first) + " " +
                  Whole(w.chosen[k].second) + "×";
      if (w.chosen.size() > 4)
        chosen += " i " + Whole(static_cast<long long>(w.chosen.size() - 4)) + " innych";
      // Session numbers are given only while the table has a row for each session. In a table by
      // week or month they would lead nowhere, so the count stands instead.
      h += "<tr>" + Cell(Html(w.word)) + Cell(Whole(w.missed), true) + Cell(Whole(w.shown), true) +
           Cell(Whole(w.right), true) + Cell(chosen.empty() ? "–" : chosen) +
           Cell(unit == Unit::kSession ? SessionList(w.missedIn, w.missedSessions)
                                       : "w " + Whole(w.missedSessions) + " sesjach") +
           "</tr>\n";
    }
    h += "</tbody></table>\n";
    if (f.missed.size() > kListedWords)
      h += "<p>Oraz " + Whole(static_cast<long long>(f.missed.size() - kListedWords)) +
           " innych słów z pomyłkami.</p>\n";
  }
  h += "<h2>Słowa zawsze dobrze za pierwszym razem</h2>\n";
  if (f.alwaysRight.empty()) {
    h += "<p>Brak.</p>\n";
  } else {
    std::string list;
    for (std::size_t i = 0; i < f.alwaysRight.size() && i < 3 * kListedWords; ++i)
      list += (i ? ", " : "") + Html(f.alwaysRight[i].word) + " (" + Whole(f.alwaysRight[i].shown) + "×)";
    if (f.alwaysRight.size() > 3 * kListedWords)
      list += " i " + Whole(static_cast<long long>(f.alwaysRight.size() - 3 * kListedWords)) + " innych";
    h += "<p>" + list + ".</p>\n";
  }
  if (f.wordsCut) h += "<p>Słów albo zadań było więcej, niż raport liczy; dalsze nie są liczone.</p>\n";

  // Adds nothing, not even a heading, when no counted task had a cue.
  h += CueSection(f);

  h += "<h2>Sesje</h2>\n";
  // Tests the full list rather than the rows, so that the notes on unclosed and robot sessions
  // appear even when the table itself is empty.
  h += s.empty() ? "<p>Brak sesji w tym okresie.</p>\n" : SessionTable(rows, unit, s);

  if (!notes.Lines().empty()) {
    h += "<h2>Uwagi o danych</h2>\n<ul class=\"notes\">";
    // The notes are plain text and may quote the data, so they are escaped here.
    for (const std::string& n : notes.Lines()) h += "<li>" + Html(n) + "</li>";
    if (notes.Dropped() > 0)
      h += "<li>… i " + Whole(static_cast<long long>(notes.Dropped())) + " dalszych uwag.</li>";
    h += "</ul>\n";
  }
  h += "</body></html>\n";
  return h;
}

}  // namespace trv::report
