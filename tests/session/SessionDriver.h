// Driving whole training sessions through the module's entry points, as a host and a patient
// would: the module is loaded with dlopen by trv-host's own loader (trv::ModuleLibrary), its
// settings are set on the controls of the settings panel it hands out, and a session runs in
// ShowExerForm's modal loop on the host's virtual clock. While it runs, the driver acts from the
// loop's idle hook: it watches what the patient sees (recording every change with its virtual
// time) and performs the scripted steps, each of which waits for something on the screen and
// then presses keys or clicks, through real Qt events that reach the window's real handlers.
//
// The window's controls belong to the module's copy of the component layer; the driver reads
// them through this program's copy, whose classes have the same layout.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/ModuleLibrary.h"
#include "records/ScriptRecords.h"
#include "ui/Color.h"
#include "ui/Events.h"

class TControl;
class TScreen;
class TCustomForm;
class TWinControl;

namespace session_test {

// What the patient sees at one moment.
struct View {
  std::string message;    // the message line's caption while the task area is hidden, else ""
  std::string feedback;   // the bar's feedback caption when one shows, else ""
  bool task = false;      // the task area with its slot shows
  std::string slot;       // the slot's caption (while the task shows)
  std::string slotFrame;  // "yellow", "green", "red" or "" when the slot's frame is hidden
  bool buttons = false;   // the bar's TAK, NIE, GOTOWE show
  bool summary = false;   // the pause summary shows
  bool clock = false;     // the bar's reaction-time clock shows
  int highlight = -1;     // the highlighted item while the task shows (0 the slot, 1 to 4 a tile)
  bool operator==(const View&) const = default;
};
std::string Describe(const View& view);

struct Moment {
  std::int64_t ms;  // virtual milliseconds since the driver started
  View view;
};

// Every results record the host receives, in order, copied with the texts it refers to.
struct Received {
  TRN_RESULTS record;
  std::string props;
};
std::vector<Received>& ReceivedResults();
void CollectResults(TRN_RESULTS& results);

// The words that name the fixture's pictures (the right answers); every other offered word is a
// distractor.
const std::set<std::string>& RightWords();

// Finds a control by name among root and all its children, depth first; null when none.
TControl* FindControl(TControl* root, const std::string& name);

class Driver {
 public:
  // Loads the module and initialises it with this program's application and screen; the
  // screen takes the size given.
  explicit Driver(int screenWidth = 1024, int screenHeight = 768, TScreen* hostScreen = nullptr);
  ~Driver();

  trv::ModuleLibrary& Host() { return host_; }
  bool Ready() const { return ready_; }
  TCustomForm* Window() const;
  TWinControl* Panel() const;

  // Sets a control of the settings panel by its name without the module prefix: a check box
  // "0"/"1", an edit its text, a combo box its item index, an up-down its position.
  void Set(const std::string& name, const std::string& value);
  // The panel's value of that control as the same kind of text.
  std::string Get(const std::string& name) const;

  // Reading the screen.
  TControl* Find(const std::string& name) const;
  bool Shows(const std::string& name) const;
  std::string Caption(const std::string& name) const;
  // The bar's clock, or null.
  TControl* Clock() const;
  // How many controls of that name the window holds (anywhere below it).
  int Count(const std::string& name) const;
  // A visible form other than the exercise window whose caption is caption, or null.
  static TCustomForm* OpenDialog(const std::string& caption);
  View Look() const;
  // The highlighted item (0 the slot, 1 to 4 the tiles) or -1.
  int Highlighted() const;
  // The first shown tile (1 to 4) whose word is (right) or is not (wrong) a right word; 0 when
  // none.
  int Tile(bool right) const;
  bool TaskAwaitsAnswer() const;
  std::int64_t Ms() const;

  // The script.
  // A step returns true when it is done; until then it is asked again whenever the session is
  // idle, before time moves on. An action (Do) is done once run; it may open a modal dialog, in
  // which the steps after it go on.
  void Then(std::function<bool()> step);
  void WaitFor(std::function<bool()> condition);
  void Do(std::function<void()> action);
  void WaitMs(std::int64_t ms);
  // Waits until the task awaits its answer, moves the highlight with Down to a right (or a
  // wrong) word, puts it in with Insert and, when confirm, presses Enter.
  void Answer(bool right, bool confirm = true);
  void Key(unsigned short vk, TShiftState shift = {});

  // Runs one session: ShowExerForm(first, second) with the script and the watcher in the idle
  // hook. Returns ShowExerForm's result.
  int Run(int first = 0, int second = 0);
  // Forgets the script and the timeline, for another session with the same module.
  void NewScript();

  const std::vector<Moment>& Timeline() const { return timeline_; }
  // The views of the timeline, one line each, for failure messages.
  std::string TimelineText() const;
  // The first moment at or after fromMs whose view satisfies what; -1 when none.
  std::int64_t When(const std::function<bool(const View&)>& what, std::int64_t fromMs = 0) const;
  // Steps left unrun when the session ended.
  std::size_t StepsLeft() const { return steps_.size() - next_; }

  // The log entries written today (the text after " > ", without the line end), in order.
  static std::vector<std::string> LogEntries();
  // Those written since this driver was made.
  std::vector<std::string> NewLogEntries() const;

 private:
  bool Idle();

  trv::ModuleLibrary host_;
  bool ready_ = false;
  std::int64_t startMs_ = 0;
  std::size_t logStart_ = 0;
  struct Step {
    std::function<bool()> fn;
    bool action;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<Moment> timeline_;
};

}  // namespace session_test
