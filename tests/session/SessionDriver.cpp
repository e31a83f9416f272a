/*
 * Plays scripted sessions against the built module and records what the screen showed. A test sets
 * the panel, queues steps and calls Run, which blocks in the module's Show while the application's
 * idle hook calls Idle. Each idle call notes the view if it changed and tries at most one step, so
 * steps run strictly in the order they were queued. Times are virtual milliseconds since the
 * Driver was constructed. Results arrive through a callback in a shared list that the next Driver
 * clears.
 */
#include "SessionDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "boundary/BuiltModule.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Shape.h"
#include "ui/Simulate.h"
#include "ui/UpDown.h"
#include "ui/VirtualClock.h"
#include "ui/VirtualKeys.h"

namespace session_test {

namespace {

bool ShowingControl(const TControl* c) { return c && c->Showing(); }

// Gives an empty string for a hidden or absent frame and "other" for an unlisted colour, so a test
// can tell the two apart. The control must be a TShape, since the cast is unchecked.
std::string FrameColour(TControl* frame) {
  if (!ShowingControl(frame)) return "";
  const TColor c = static_cast<TShape*>(frame)->Pen().Color();
  if (c == TColor(241, 248, 7)) return "yellow";
  if (c == TColor(23, 198, 19)) return "green";
  if (c == TColor(255, 0, 0)) return "red";
  return "other";
}

}  // namespace

// The view holds its texts in CP1250; they are turned into UTF-8 for the test output.
std::string Describe(const View& v) {
  std::ostringstream out;
  if (!v.message.empty()) out << "message '" << trv::Cp1250ToUtf8(v.message) << "' ";
  if (!v.feedback.empty()) out << "feedback '" << trv::Cp1250ToUtf8(v.feedback) << "' ";
  if (v.task) out << "task slot '" << trv::Cp1250ToUtf8(v.slot) << "' ";
  if (!v.slotFrame.empty()) out << "frame " << v.slotFrame << " ";
  if (v.buttons) out << "buttons ";
  if (v.clock) out << "clock ";
  if (v.highlight >= 0) out << "highlight " << v.highlight << " ";
  if (v.summary) out << "summary ";
  return out.str();
}

// Shared by the whole program because the callback is a plain function with no Driver to refer to.
std::vector<Received>& ReceivedResults() {
  static std::vector<Received> received;
  return received;
}

// Looks up the text behind Props during the callback, while the module is still there to answer
// for it.
void CollectResults(TRN_RESULTS& results) { ReceivedResults().push_back({results, TrnText(results.Props)}); }

// Words as the tiles show them: the archive's abcde_fgh appears here with a space.
const std::set<std::string>& RightWords() {
  static const std::set<std::string> words = {"kot"_cp,  "pies"_cp, "koń"_cp,       "mysz"_cp,
                                              "ryba"_cp, "sowa"_cp, "abcde fgh"_cp, "ul"_cp};
  return words;
}

// Searches depth first, a parent before its children, and returns the first match. A null root
// gives null, so callers may pass a window that does not exist.
TControl* FindControl(TControl* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root;
  TWinControl* w = root->AsWinControl();
  if (!w) return nullptr;
  for (int i = 0; i < w->ControlCount(); ++i)
    if (TControl* found = FindControl(w->Controls(i), name)) return found;
  return nullptr;
}

Driver::Driver(int screenWidth, int screenHeight, TScreen* hostScreen) {
  ReceivedResults().clear();
  // Counted before the module is loaded, so that entries written while it loads already count as
  // new.
  logStart_ = LogEntries().size();
  Application->ClearRecordedMessages();
  Screen->SetSize(screenWidth, screenHeight);
  if (!host_.Load(BuiltModulePath())) {
    ADD_FAILURE() << host_.Error();
    return;
  }
  const int init = host_.Initialize(Application, hostScreen ? hostScreen : Screen);
  EXPECT_EQ(init, 0);
  host_.SetCallback(&CollectResults);
  // Stays false when the module does not load, because the constructor returns before this line.
  ready_ = init == 0;
  startMs_ = Application->VirtualTime()->ElapsedMs();
}

Driver::~Driver() {
  if (host_.Loaded()) host_.Finalize();
}

TCustomForm* Driver::Window() const { return reinterpret_cast<TCustomForm*>(host_.ExerForm()); }

TWinControl* Driver::Panel() const { return reinterpret_cast<TWinControl*>(host_.Panel()); }

// The class name decides which cast is valid, so a new kind of control needs a branch here and in
// Get. Only "1" ticks a check box, and atoi turns a text that is no number into 0, which selects
// the first item of a combo box.
void Driver::Set(const std::string& name, const std::string& value) {
  TControl* c = FindControl(Panel(), "Zirwantelos" + name);
  if (!c) {
    ADD_FAILURE() << "no control " << name << " on the settings panel";
    return;
  }
  const std::string kind = c->ClassName();
  if (kind == "TCheckBox") {
    static_cast<TCheckBox*>(c)->SetChecked(value == "1");
  } else if (kind == "TEdit") {
    static_cast<TEdit*>(c)->SetText(value);
  } else if (kind == "TComboBox") {
    static_cast<TComboBox*>(c)->SetItemIndex(std::atoi(value.c_str()));
  } else if (kind == "TUpDown") {
    static_cast<TUpDown*>(c)->SetPosition(std::atoi(value.c_str()));
  } else {
    ADD_FAILURE() << name << " is a " << kind;
  }
}

// Returns "?" for a missing control without failing the test, unlike Set. Kinds not listed answer
// with their caption.
std::string Driver::Get(const std::string& name) const {
  TControl* c = FindControl(Panel(), "Zirwantelos" + name);
  if (!c) return "?";
  const std::string kind = c->ClassName();
  if (kind == "TCheckBox") return static_cast<TCheckBox*>(c)->Checked() ? "1" : "0";
  if (kind == "TComboBox") return std::to_string(static_cast<TComboBox*>(c)->ItemIndex());
  if (kind == "TUpDown") return std::to_string(static_cast<TUpDown*>(c)->Position());
  return c->Caption();
}

TControl* Driver::Find(const std::string& name) const { return FindControl(Window(), name); }

bool Driver::Shows(const std::string& name) const { return ShowingControl(Find(name)); }

std::string Driver::Caption(const std::string& name) const {
  TControl* c = Find(name);
  return c ? c->Caption() : "";
}

// Found by class and not by name, and only among the direct children of the bar.
TControl* Driver::Clock() const {
  TControl* bar = Find("controlBar");
  if (!bar) return nullptr;
  TWinControl* w = bar->AsWinControl();
  for (int i = 0; i < w->ControlCount(); ++i)
    if (std::string(w->Controls(i)->ClassName()) == "CClock") return w->Controls(i);
  return nullptr;
}

namespace {
// Counts hidden controls too and does not stop at the first match, so it reveals duplicates that
// FindControl would pass over.
int CountNamed(TControl* root, const std::string& name) {
  if (!root) return 0;
  int n = root->Name() == name ? 1 : 0;
  if (TWinControl* w = root->AsWinControl())
    for (int i = 0; i < w->ControlCount(); ++i) n += CountNamed(w->Controls(i), name);
  return n;
}
}  // namespace

int Driver::Count(const std::string& name) const { return CountNamed(Window(), name); }

TCustomForm* Driver::OpenDialog(const std::string& caption) {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->Visible() && f->Caption() == caption) return f;
  }
  return nullptr;
}

View Driver::Look() const {
  View v;
  v.task = Shows("PCenter") && Shows("answerSlot");
  // The label counts as a message only while the task area is hidden.
  if (!Shows("PCenter") && Shows("infoLabel")) v.message = Caption("infoLabel");
  if (TControl* bar = Find("controlBar"); bar && bar->Showing()) {
    TWinControl* w = bar->AsWinControl();
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // When several labels show, the last one on the bar wins.
      if (std::string(c->ClassName()) == "TLabel" && c->Showing()) v.feedback = c->Caption();
    }
    v.buttons = Shows("PTak") && Shows("PNie") && Shows("PGotowe");
    v.clock = ShowingControl(Clock());
  }
  // The slot fields are filled only during a task, so changes behind a hidden task area add no
  // entries to the timeline.
  if (v.task) {
    v.slot = Caption("answerSlot");
    v.slotFrame = FrameColour(Find("slotFrame"));
    v.highlight = Highlighted();
  }
  v.summary = Shows("summaryPanel");
  return v;
}

// Returns 0 for the answer slot, 1 to 4 for a tile and -1 for neither; the slot is asked first and
// wins if both show.
int Driver::Highlighted() const {
  if (Shows("slotFrame")) return 0;
  for (int k = 1; k <= 4; ++k)
    if (Shows("tileFrame" + std::to_string(k))) return k;
  return -1;
}

// Returns the first visible tile whose word is right, or wrong, as asked, and 0 if there is none.
// Rightness is looked up among the names of all items, not just the current one, so a distractor
// must never equal another item's name.
int Driver::Tile(bool right) const {
  for (int k = 1; k <= 4; ++k) {
    const std::string tile = "wordTile" + std::to_string(k);
    if (!Shows(tile)) continue;
    if ((RightWords().count(Caption(tile)) > 0) == right) return k;
  }
  return 0;
}

bool Driver::TaskAwaitsAnswer() const {
  // A highlight above 0 is on a tile; 0, the slot, and -1, no frame at all, both mean the task is
  // not ready for a key.
  return Shows("PCenter") && Shows("answerSlot") && Shows("wordTile1") && Shows("PGotowe") &&
         Highlighted() > 0;
}

std::int64_t Driver::Ms() const { return Application->VirtualTime()->ElapsedMs() - startMs_; }

// The step is called again on each idle pass until it returns true, so it must bear being
// repeated.
void Driver::Then(std::function<bool()> step) { steps_.push_back({std::move(step), false}); }

void Driver::WaitFor(std::function<bool()> condition) { Then(std::move(condition)); }

// Marked as an action, which Idle runs once and counts as done before it starts.
void Driver::Do(std::function<void()> action) {
  steps_.push_back({[action = std::move(action)] {
                      action();
                      return true;
                    },
                    true});
}

void Driver::NewScript() {
  steps_.clear();
  next_ = 0;
  timeline_.clear();
}

void Driver::WaitMs(std::int64_t ms) {
  // The deadline is set at the first poll, not when the step is queued. A wait of 500 ms first
  // polled at 1200 ends at the first pass at or after 1700. The value is shared, so copies of the
  // step keep the same deadline.
  auto until = std::make_shared<std::int64_t>(-1);
  Then([this, ms, until] {
    if (*until < 0) *until = Ms() + ms;
    return Ms() >= *until;
  });
}

void Driver::Key(unsigned short vk, TShiftState shift) {
  EXPECT_TRUE(trv::PressKey(Window(), vk, shift)) << "key " << vk;
}

// Queues two steps: one waits for the task, the other walks the highlight down to the wanted tile,
// one key per pass. From tile 1 to tile 3 that takes two presses at least 200 ms apart, then
// Insert on a later pass. Without confirm the word is chosen but Return is not sent.
void Driver::Answer(bool right, bool confirm) {
  WaitFor([this] { return TaskAwaitsAnswer(); });
  // Starts far enough back for the first press to go out at once, even at 0 ms.
  auto lastPress = std::make_shared<std::int64_t>(-1000);
  Then([this, right, confirm, lastPress] {
    const int target = Tile(right);
    if (target == 0) {
      ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " word on the tiles";
      // Counts as done, so the script moves on after the failure and does not stall here.
      return true;
    }
    if (Highlighted() != target) {
      // The highlight moves at most once per 200 ms.
      if (Ms() - *lastPress < 200) return false;
      Key(VK_DOWN);
      *lastPress = Ms();
      return false;
    }
    Key(VK_INSERT);
    if (confirm) Key(VK_RETURN);
    return true;
  });
}

int Driver::Run(int first, int second) {
  // Only the timeline is cleared; the steps queued before Run are the script it is about to play.
  timeline_.clear();
  Application->SetIdleHook([this] { return Idle(); });
  const int result = host_.Show(first, second);
  // The hook captures this driver, so it must not outlive the run.
  Application->SetIdleHook(nullptr);
  return result;
}

bool Driver::Idle() {
  // A script that waits for what never comes must not hang the test: an hour of virtual time
  // (longer than any scripted session) ends it.
  if (Ms() > 3600 * 1000) {
    ADD_FAILURE() << "the session ran for an hour of virtual time; the script is stuck at step " << next_
                  << "\n"
                  << TimelineText().substr(0, 4000);
    Window()->Close();
    return true;
  }
  const View now = Look();
  // Equal views in a row are merged, so a moment's time is when its view was first seen.
  if (timeline_.empty() || !(timeline_.back().view == now)) timeline_.push_back({Ms(), now});
  if (next_ >= steps_.size()) return false;
  const std::size_t current = next_;
  if (steps_[current].action) {
    // Advanced before the action runs: if the action opens a dialog whose own loop calls Idle
    // again, the nested call goes on with the next step and does not repeat this one.
    ++next_;
    steps_[current].fn();
    return true;
  }
  if (!steps_[current].fn()) return false;
  ++next_;
  return true;
}

std::string Driver::TimelineText() const {
  std::ostringstream out;
  for (const Moment& m : timeline_) out << m.ms << " ms: " << Describe(m.view) << "\n";
  return out.str();
}

// Looks at when a view began, not how long it lasted: one that began at 900 ms and still shows is
// not found from 1000 on. Returns -1 if nothing matches.
std::int64_t Driver::When(const std::function<bool(const View&)>& what, std::int64_t fromMs) const {
  for (const Moment& m : timeline_)
    if (m.ms >= fromMs && what(m.view)) return m.ms;
  return -1;
}

std::vector<std::string> Driver::LogEntries() {
  // APPDATA must be set, since a std::string cannot be built from a null pointer. The file name
  // carries the current date, so after midnight another file is read.
  const std::string path = std::string(std::getenv("APPDATA")) + "/Kestu/Teloruvan/Log/trv_Zirwantelos/" +
                           trv::FormatShortDate(trv::Now()) + ".log";
  const std::string text = test_support::ReadWholeFile(path);
  std::vector<std::string> entries;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::size_t mark = line.find(" > ");
    // Keeps only what follows the first " > "; a line without that mark is kept whole.
    entries.push_back(mark == std::string::npos ? line : line.substr(mark + 3));
    // Skips the line break. After a last line without one, this lands past the end and stops the
    // loop.
    at = end + 2;
  }
  return entries;
}

}  // namespace session_test

namespace session_test {

std::vector<std::string> Driver::NewLogEntries() const {
  std::vector<std::string> all = LogEntries();
  // The min covers a log shorter than it was at the start, such as a new day's file: the result is
  // then empty and the range stays valid.
  return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(logStart_, all.size())),
                                  all.end());
}

}  // namespace session_test
