#include "host/RobotPatient.h"

#include <algorithm>
#include <string>

#include "platform/Cp1250.h"
#include "support/DotsPattern.h"
#include "support/Text.h"
#include "ui/VirtualKeys.h"

namespace trv {

namespace {

constexpr long kEnterBeat = 5;        // beats from seeing a task to confirming
constexpr long kSpareBeats = 3;       // for a word taken back first
constexpr long kPauseBeats = 20;      // 10 seconds
constexpr int kLongestReaction = 10;  // minutes: the panel's longest reaction time
constexpr long kBeatsPerMinute = 60 * 2;
constexpr int kJudgingPatience = 6;  // beats without a judgement after Enter
constexpr int kIgnoredAnswers = 3;   // answers in a row that the window ignored

using trv::TrimSpaces;

}  // namespace

RobotPatient::RobotPatient(std::string policy, std::set<std::string> answers, Hooks hooks)
    : policy_(std::move(policy)), answers_(std::move(answers)), hooks_(std::move(hooks)) {
  SetReactionLimit(kLongestReaction);
}

void RobotPatient::SetReactionLimit(int minutes) {
  // A task shown just before the training's end waits its own reaction time and, the training
  // over, as long again from the end: twice the limit, and a minute for the ticks in between.
  giveUpBeats_ = (2L * std::clamp(minutes, 1, kLongestReaction) + 1) * kBeatsPerMinute;
}

// beat_ runs on from session to session; sawAt_ is taken from it afresh at each attempt, so only
// differences count.
void RobotPatient::BeginSession() {
  phase_ = kIdle;
  ignoredAnswers_ = 0;
  nextLetter_ = 0;
  inTask_ = false;
  taskNumber_ = 0;
  attempts_.clear();
}

void RobotPatient::EndSession() {
  if (inTask_ && !attempts_.empty()) FinishTask("koniec sesji");
  inTask_ = false;
  phase_ = kIdle;
}

namespace {

// Whether the slot's gap could stand for word: its dots, with the first letters of the word in
// place of some (the letter cue shows them).
bool FitsSlot(const std::string& slot, const std::string& word) {
  const std::string dots = DotsPattern(word);
  const std::size_t n = dots.size();
  for (std::size_t at = slot.find("  "); at != std::string::npos && at + 2 + n + 2 <= slot.size();
       at = slot.find("  ", at + 1)) {
    if (slot.compare(at + 2 + n, 2, "  ") != 0) continue;
    bool fits = true;
    for (std::size_t i = 0; i < n && fits; ++i) {
      const char c = slot[at + 2 + i];
      fits = c == dots[i] || (i < word.size() && c == word[i]);
    }
    if (fits) return true;
  }
  return false;
}

}  // namespace

// Only the tile's text is trimmed, so an answers entry with spaces around it would never match.
bool RobotPatient::Listed(const std::string& word) const { return answers_.count(TrimSpaces(word)) != 0; }

std::string RobotPatient::Press(unsigned short vk, const char* name) {
  hooks_.press(vk);
  return name;
}

// With attempts_ holding "dom źle" and "kot dobrze", task 3 at level 2 gives "zadanie 3, poziom 2:
// dom źle, kot dobrze". Clearing inTask_ makes the next attempt count as a new task.
void RobotPatient::FinishTask(const std::string& last) {
  if (!last.empty()) attempts_.push_back(last);
  std::string line =
      "zadanie " + std::to_string(taskNumber_) + ", poziom " + std::to_string(taskLevel_) + ":";
  for (std::size_t i = 0; i < attempts_.size(); ++i) line += (i ? ", " : " ") + attempts_[i];
  if (hooks_.progress) hooks_.progress(line);
  attempts_.clear();
  inTask_ = false;
}

int RobotPatient::RightTile(const TaskView& view) {
  std::vector<int> candidates;
  for (int i = 0; i < 4; ++i)
    if (view.tileShown[i] && Listed(view.tiles[i])) candidates.push_back(i + 1);
  if (candidates.size() > 1) {
    std::vector<int> fitting;
    for (int k : candidates)
      if (FitsSlot(view.slot, TrimSpaces(view.tiles[k - 1]))) fitting.push_back(k);
    if (!fitting.empty()) candidates = fitting;
  }
  if (candidates.size() > 1 && hooks_.pickByPicture) {
    std::vector<std::string> words;
    for (int k : candidates) words.push_back(TrimSpaces(view.tiles[k - 1]));
    const int pick = hooks_.pickByPicture(words);
    if (pick >= 0 && pick < static_cast<int>(candidates.size())) return candidates[pick];
  }
  return candidates.empty() ? 0 : candidates.front();
}

void RobotPatient::StartAttempt(const TaskView& view) {
  if (!inTask_) {
    inTask_ = true;
    ++taskNumber_;
    taskLevel_ = hooks_.level ? hooks_.level() : 0;
    attempts_.clear();
  }
  const char letter = policy_[nextLetter_++ % policy_.size()];
  sawAt_ = beat_;
  if (letter == 't') {
    phase_ = kWaitTimeout;
    waitUntil_ = beat_ + giveUpBeats_;
    return;
  }
  tilesAtStart_ = view.ShownTiles();
  if (letter == 'h' || letter == 'l' || letter == 'f') {
    phase_ = kCue;
    attempts_.push_back(std::string("podpowiedź ") + letter);
    return;
  }
  if (letter == 'p' || letter == 'e') {
    phase_ = letter == 'p' ? kPaused : kDone;
    waitUntil_ = -1;  // pressed on the next beat
    return;
  }
  const int right = RightTile(view);
  if (right == 0) {
    std::string words;
    for (int i = 0; i < 4; ++i)
      if (view.tileShown[i]) words += (words.empty() ? "" : ", ") + Cp1250ToUtf8(TrimSpaces(view.tiles[i]));
    hooks_.note("żadnego ze słów " + words + " nie ma na liście odpowiedzi");
  }
  target_ = 0;
  for (int i = 1; i <= 4 && target_ == 0; ++i) {
    if (!view.tileShown[i - 1]) continue;
    if (letter == 'r' ? (right == 0 || i == right) : (right ? i != right : !Listed(view.tiles[i - 1])))
      target_ = i;
  }
  if (target_ == 0)  // w with every shown word listed and none found right
    for (int i = 1; i <= 4 && target_ == 0; ++i)
      if (view.tileShown[i - 1]) target_ = i;
  rightTarget_ = letter == 'r';
  phase_ = kAnswer;
}

std::string RobotPatient::Act(const TaskView& view) {
  const std::string word = Cp1250ToUtf8(TrimSpaces(view.tiles[target_ - 1]));
  const int h = view.Highlighted();
  const bool slotFilled = view.ShownTiles() < tilesAtStart_;
  if (beat_ <= sawAt_) return "";  // reading the task
  // Keys that did not take by then are given up on: Enter, and the judgement tells.
  const bool late = beat_ >= sawAt_ + kEnterBeat + kSpareBeats;
  if (!late && slotFilled && !(h == 0 && !view.tileShown[target_ - 1])) return Press(VK_DELETE, "Delete");
  if (!late && view.tileShown[target_ - 1]) {
    if (h == target_) return Press(VK_INSERT, "Insert");
    return h > target_ || h == 0 ? Press(VK_UP, "Up") : Press(VK_DOWN, "Down");
  }
  if (beat_ < sawAt_ + kEnterBeat) return "";
  phase_ = kJudging;
  judgingBeats_ = 0;
  attempts_.push_back(word);
  return Press(VK_RETURN, "Enter");
}

std::string RobotPatient::Beat(const TaskView& view) {
  ++beat_;
  return Step(view);
}

std::string RobotPatient::Step(const TaskView& view) {
  switch (phase_) {
    case kIdle:
      if (view.Answering()) StartAttempt(view);
      if (phase_ == kAnswer) return Act(view);
      return "";
    case kAnswer:
      if (view.Answering()) return Act(view);
      // The task left the answering state on its own: the reaction time ran out.
      phase_ = kWaitTimeout;
      waitUntil_ = beat_ + giveUpBeats_;
      return Step(view);
    case kJudging:
      if (view.Judged()) {
        ignoredAnswers_ = 0;
        const bool right = view.slotFrame == TaskView::kGreen;
        attempts_.back() += right ? " dobrze" : " źle";
        if (right) {
          FinishTask("");
          phase_ = kIdle;
        } else {
          phase_ = kAfterWrong;
        }
      } else if (view.Answering() && ++judgingBeats_ > kJudgingPatience) {
        attempts_.back() += " nieprzyjęte";
        if (++ignoredAnswers_ < kIgnoredAnswers) {
          phase_ = kIdle;  // Enter did nothing: try again with the next letter
          return "";
        }
        hooks_.note("okno nie przyjmuje odpowiedzi z klawiatury; robot kończy sesję klawiszem Esc");
        FinishTask("Esc");
        phase_ = kDone;
        return Press(VK_ESCAPE, "Esc");
      }
      return "";
    case kAfterWrong:
      if (view.Answering()) {  // a correction: the next attempt on the same task
        phase_ = kIdle;
        return Step(view);
      }
      if (view.AnswerShown() || (!view.taskArea && !view.Judged())) {
        FinishTask("");
        phase_ = kIdle;
      }
      return "";
    case kWaitTimeout:
      if (view.AnswerShown()) {
        FinishTask("brak odpowiedzi, minął czas");
        phase_ = kIdle;
        return "";
      }
      if (beat_ >= waitUntil_ && view.Answering()) {
        hooks_.note("czas reakcji nie minął w ciągu " + std::to_string(GiveUpMinutes()) +
                    " minut, choć ustawienia nie każą czekać tak długo; robot kończy sesję klawiszem Esc");
        FinishTask("brak odpowiedzi, Esc");
        phase_ = kDone;
        return Press(VK_ESCAPE, "Esc");
      }
      return "";
    case kPaused:
      if (waitUntil_ < 0) {
        if (!view.Answering()) {
          phase_ = kIdle;
          return "";
        }
        waitUntil_ = beat_ + kPauseBeats;
        attempts_.push_back("pauza");
        return Press(VK_PAUSE, "Pause");
      }
      if (beat_ < waitUntil_) return "";
      phase_ = kIdle;
      return view.summary ? Press(VK_PAUSE, "Pause") : "";
    case kCue:
      if (!view.Answering()) {
        phase_ = kIdle;
        return "";
      }
      if (beat_ <= sawAt_) return "";  // reading the task
      phase_ = kIdle;
      return Press('H', "H");
    case kDone:
      if (waitUntil_ < 0) {
        waitUntil_ = 0;
        if (inTask_) FinishTask("Esc");
        return Press(VK_ESCAPE, "Esc");
      }
      return "";
  }
  return "";
}

}  // namespace trv
