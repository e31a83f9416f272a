/*
 * Runs the task as a state machine whose one-second Tick, keys, clicks and drags change the board
 * and collect orders for the window. A drawn task waits in kAnswering; a confirmed answer goes
 * through kConfirmed and kJudged to a correction, to the right answer shown, or to kMessage, after
 * which the task is recorded and the next one drawn. Operations that return TaskChanges work
 * inside Run, which gathers their orders in out_. Code already inside Run must call the Do...
 * variants, because a nested Run would empty out_ and lose what was gathered so far.
 */
#include "task/TaskModel.h"

#include <algorithm>
#include <utility>

#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "support/DotsPattern.h"
#include "support/Mytime.h"
#include "support/Text.h"
#include "task/AnswerHint.h"

namespace {

using trv::ReplaceAll;
using trv::TrimSpaces;

constexpr int kNoLimit = CBaseProperties::kNoLimit;

}  // namespace

TaskModel::TaskModel(CThisScenario& scenario) : scenario_(scenario) {}

// Gives the sentence with dots in place of the answer: "To jest  kot  ." with "kot" has the answer
// at position 9, and the three letters there are replaced. The two spaces before the answer mark
// the gap. When the text before the gap already holds the answer word, a plain search would hit
// that earlier place, so the pattern is put together from the parts instead.
std::string TaskModel::SlotPattern(const std::string& full, const std::string& answer,
                                   const std::string& dots) {
  const std::string trimmed = TrimSpaces(full);
  const std::size_t gap = trimmed.find("  ");
  const std::string head = gap == std::string::npos ? "" : trimmed.substr(0, gap);
  if (!TrimSpaces(answer).empty() && head.find(TrimSpaces(answer)) != std::string::npos)
    return " " + head + "  " + dots + "  ";
  std::string pattern = full;
  // The search ignores case, and its position is then used in the unlowered text, so lowering has
  // to keep every letter at its place.
  const std::size_t at = trv::Cp1250Lower(full).find(trv::Cp1250Lower(answer));
  if (at != std::string::npos && !answer.empty()) pattern.replace(at, answer.size(), dots);
  return pattern;
}

// A tempo outside 1 to 3 becomes 2, so 0 and 5 both give 2. DemoTick divides by the tempo, so it
// must not be 0.
int TaskModel::ValidTempo(int tempo) { return tempo >= 1 && tempo <= 3 ? tempo : 2; }

// out_ starts empty for each operation and is handed over whole. UpdateHint runs after the
// operation even when that returned early, so the hint and the mark always follow the final state.
TaskChanges TaskModel::Run(const std::function<void()>& operation) {
  out_ = TaskChanges{};
  operation();
  UpdateHint();
  return std::exchange(out_, TaskChanges{});
}

void TaskModel::Feedback(FeedbackKind kind) { Bar({.kind = BarChange::kFeedback, .feedback = kind}); }

void TaskModel::AnswerButtons(bool shown) { Bar({.kind = BarChange::kAnswerButtons, .on = shown}); }

void TaskModel::ClockFraction(float fraction) {
  Bar({.kind = BarChange::kClockFraction, .fraction = fraction});
}

// Only the pauses are taken off here. The seconds spent on judgements and messages, which count as
// excluded time for the reaction, still use up the training time.
trv::TDateTime TaskModel::SessionTime() const {
  return trv::Monotonic() - scenario_.sessionClock - scenario_.pauseTotal;
}

// The setting is in minutes: 20 gives 1200 seconds.
trv::TDateTime TaskModel::TrainingTime() { return SecondsToTime(settings().m_iCzasTreningu * 60); }

// ---- The session ----

TaskChanges TaskModel::OpenSession() {
  return Run([this] {
    userBreak = false;
    // kNone means that no reason is known yet. Later code sets the reason only while it is kNone,
    // so the first cause of the ending is the one kept.
    sessionEnd_ = trv::SessionEnd::kNone;
    sessionEndDetail_.clear();
    keysBlocked = false;
    keyDelay_ = false;
    rightOnce_ = false;
    picked_ = false;
    hintCalled_ = false;
    idleTicks_ = 0;
    helpTicks_ = 0;
    trainingOver_ = false;
    demoStep = 0;
    demoFraction = 0;
    tempo = 1;
    board_ = TaskBoard{};
    board_.area = true;
    shownAt = trv::Monotonic();
    scenario_.PropertiesFromForm();
    scenario_.StartSession();
  });
}

TaskChanges TaskModel::ShowInstruction() {
  return Run([this] {
    startLevel = settings().m_iPoziom + 1;
    keysBlocked = false;
    tempo = ValidTempo(settings().m_iTempo);
    // The corrected value goes back into the settings, so that both hold the same tempo from here
    // on.
    settings().m_iTempo = tempo;
    out_.pictureFreed = true;
    AnswerButtons(false);
    board_.area = false;
    out_.placeMessage = true;
    board_.message = "Proszę wybrać właściwą nazwę."_cp;
    if (settings().m_bInfSluchowa) Play(TaskSound::kInstruction);
    // The instruction stays while the countdown runs; Tick then leaves kRestart by drawing the
    // first task.
    task().countdown = Wait(5);
    task().state = kRestart;
  });
}

TaskChanges TaskModel::Resized() {
  return Run([this] {
    const int state = task().state;
    // Pause and demonstration keep their task on the board; everything else is drawn anew.
    const bool keepTask = state == kPaused || state == kDemonstration;
    board_.slotFrameColour = TaskBoard::kYellow;
    if (!keepTask) {
      board_.slotShown = false;
      board_.slotFrameShown = false;
      board_.tileShown.fill(false);
      board_.tileFrameShown.fill(false);
    }
    // These states give up their task and go to kRestart. The countdown is left as it is, so Tick
    // draws a new task once the rest of it has run out.
    switch (state) {
      case kAnswering:
      case kJudged:
      case kMessage:
      case kConfirmed:
      case kAnswerShown:
      case kTimeOver:
      case kCorrecting:
      case kLevelMessage:
        task().state = kRestart;
        break;
      default:
        break;
    }
    // The pause and the ending keep their message where messages show, a third down.
    if (state == kPaused || state == kEnding) out_.placeMessage = true;
    out_.relayout = keepTask;
  });
}

// ---- The task states ----

TaskChanges TaskModel::Tick() {
  // One call stands for one second: that is the amount added to the excluded time or the pause
  // time below.
  return Run([this] {
    CThisCwiczenie& t = task();
    const trv::TDateTime second = SecondsToTime(1);
    // The open help also holds the task in kPaused. Without this early return its seconds would be
    // added to the pause time instead of the excluded time.
    if (board_.help) {
      HelpTick();
      return;
    }
    // In these states the patient is not answering, so the second is excluded from the reaction
    // time. A pause has its own total and stops the tick here, so no countdown moves during it.
    switch (t.state) {
      case kJudged:
      case kMessage:
      case kConfirmed:
      case kAnswerShown:
      case kRestart:
      case kLevelMessage:
        t.AddExcludedTime(second);
        break;
      case kPaused:
        scenario_.AddPauseTime(second);
        return;
      default:
        break;
    }
    // kAnswering and kTimeOver do their own counting, and the demonstration is moved on by
    // DemoTick, so none of the three reaches the common countdown.
    switch (t.state) {
      case kAnswering:
        AnsweringTick();
        return;
      case kTimeOver:
        TimeOverTick();
        return;
      case kDemonstration:
        return;
      default:
        break;
    }
    if (t.state == kMessage || t.state == kRestart || t.state == kEnding || t.state == kLevelMessage)
      board_.area = false;
    // The step is taken when the countdown falls below 0: a countdown of 2 goes to 1, 0 and -1, so
    // the third tick acts.
    if (--t.countdown >= 0) return;
    switch (t.state) {
      case kJudged:
        LeaveJudgement();
        break;
      case kMessage:
        EndOfMessage();
        break;
      case kConfirmed:
        Judge();
        break;
      case kAnswerShown:
        DoShowInfo("", 0);
        break;
      case kCorrecting:
        BackToAnswering();
        break;
      case kRestart:
        // The state is set before DoNextTask, which puts kEnding in its place when no task can be
        // drawn. Setting it afterwards would undo that ending.
        t.state = kAnswering;
        board_.area = true;
        DoNextTask();
        break;
      case kEnding:
        t.state = kAnswering;
        out_.close = true;
        break;
      case kLevelMessage:
        t.state = kAnswering;
        board_.area = true;
        // The record must be made first: DoNextTask clears the attempts, the given word and the
        // cues that it is built from.
        RecordTask();
        DoNextTask();
        break;
      default:
        break;
    }
  });
}

// Within the training time only the reaction limit counts. Past it, TrainingOverTick grants a
// grace for finishing the task, and the task's own deadline can still end the session earlier.
void TaskModel::AnsweringTick() {
  CThisCwiczenie& t = task();
  const CThisProperties& s = settings();
  const trv::TDateTime now = trv::Monotonic();
  const trv::TDateTime training = TrainingTime();
  if (SessionTime() <= training) {
    const int limit = s.m_iCzasReakcji * 60;
    const trv::TDateTime deadline = t.startTime + SecondsToTime(limit) + t.excludedTime;
    // Waiting states raise excludedTime, so they push the deadline back and do not count as used.
    // With a limit of 2 minutes and 30 seconds used, the clock shows 1 - 30/120 = 0.75.
    const int used = SecondsOf(now - t.startTime - t.excludedTime);
    ClockFraction(static_cast<float>(1.0 - static_cast<double>(used) / limit));
    // Times on the virtual clock are whole milliseconds; half of one absorbs the rounding of
    // the summed seconds.
    if (deadline < now - trv::kOneMillisecond / 2) {
      t.timeExceeded = 1;
      EnterTimeOver();
    }
  } else if (TrainingOverTick()) {
    return;
  } else if (s.m_iCzasReakcji != kNoLimit &&
             t.startTime + SecondsToTime(s.m_iCzasReakcji * 60) + t.excludedTime <
                 now - trv::kOneMillisecond / 2) {
    // After the training time the task keeps its own limit: the session ends at its deadline
    // when that comes before the grace.
    Bar({.kind = BarChange::kNotice});
    board_.area = false;
    EndAtTrainingTime();
    return;
  }
  // The state is tested again because the deadline above may just have moved the task to
  // kTimeOver. Acted sets the count back to 0 at each action, so only a patient who does nothing
  // gets this hint.
  if (t.state == kAnswering && ++idleTicks_ >= Wait(20)) CallHint(NextStep());
  InfoRows();
}

// Row 2 is the time worked, row 3 the time left, rows 4 and 7 the level, rows 5 and 6 the right
// and wrong answers.
void TaskModel::InfoRows() {
  const CThisProperties& s = settings();
  const trv::TDateTime training = TrainingTime();
  // The bar's clocks leave out the whole session's pause time, so they stand still during a
  // pause and go on where they stopped.
  const trv::TDateTime worked = trv::Monotonic() - shownAt - scenario_.pauseTotal;
  // The time left is counted from one hour at most: with 90 minutes of training and 10 worked, row
  // 3 shows 50 minutes. Below 0 it stays at 0.
  const trv::TDateTime cap = std::min(training, SecondsToTime(3600));
  const std::string level = std::to_string(s.m_iPoziom + 1);
  const CBaseScenario::AnswerCounts counts = scenario_.CountAnswers();
  const std::pair<int, std::string> rows[] = {{2, trv::FormatSpan(worked)},
                                              {3, trv::FormatSpan(std::max(0.0, cap - worked))},
                                              {4, level},
                                              {5, std::to_string(counts.right)},
                                              {6, std::to_string(counts.wrong)},
                                              {7, level}};
  for (const auto& [row, text] : rows) Bar({.kind = BarChange::kInfoText, .row = row, .text = text});
}

// Returns true when the session has been ended, and the caller must then leave the task alone. The
// grace is one more reaction limit, or 5 minutes without a limit: 20 minutes of training without a
// limit end at the first tick past 25 minutes.
bool TaskModel::TrainingOverTick() {
  const trv::TDateTime over = SessionTime() - TrainingTime();
  // Remembered so that BackToAnswering and ResumeTask can put the notice back after restoring the
  // bar.
  trainingOver_ = true;
  const int limit = settings().m_iCzasReakcji;
  const int grace = limit != kNoLimit ? limit * 60 : 5 * 60;
  if (over <= SecondsToTime(grace) + trv::kOneMillisecond / 2) {
    ShowTrainingOverNotice();
    return false;
  }
  Bar({.kind = BarChange::kNotice});
  board_.area = false;
  EndAtTrainingTime();
  return true;
}

void TaskModel::ShowTrainingOverNotice() {
  Bar({.kind = BarChange::kClock, .on = false});
  Bar({.kind = BarChange::kNotice, .text = "MINĄŁ CZAS TRENINGU"_cp});
}

// Shows the closing message; once its countdown has run out, Tick orders the window to close.
void TaskModel::EndAtTrainingTime() {
  CThisCwiczenie& t = task();
  if (sessionEnd_ == trv::SessionEnd::kNone) sessionEnd_ = trv::SessionEnd::kTrainingTime;
  out_.placeMessage = true;
  board_.message = "MINĄŁ CZAS TRENINGU"_cp;
  Feedback(fkNone);
  t.countdown = Wait(7);
  t.state = kEnding;
  // KeyDown tests Escape before this flag, so Escape still works and in kEnding closes at once.
  keysBlocked = true;
}

void TaskModel::EnterTimeOver() {
  task().state = kTimeOver;
  // TimeOverTick counts this down: two ticks show that the time is over, and the third shows the
  // right answer.
  task().countdown = 2;
  AnswerButtons(false);
  Bar({.kind = BarChange::kClock, .on = false});
  board_.message = "";
}

void TaskModel::TimeOverTick() {
  CThisCwiczenie& t = task();
  // Tested before the countdown is lowered, so the sound plays on the first tick only.
  if (settings().m_bInfSluchowa && t.countdown == 2) Play(TaskSound::kTimeOver);
  t.AddExcludedTime(SecondsToTime(1));
  if (--t.countdown >= 0) {
    if (settings().m_bInfWzrokowa) Feedback(fkMinalCzas);
    out_.placeMessage = true;
    return;
  }
  board_.area = true;
  // ShowRightAnswer clears the feedback itself, so the new caption has to be sent after it.
  ShowRightAnswer(5);
  if (settings().m_bInfWzrokowa) Feedback(fkPrawidlowe);
  if (settings().m_bInfSluchowa) Play(TaskSound::kRightAnswer);
}

void TaskModel::Judge() {
  CThisCwiczenie& t = task();
  // The whole sentence is compared, not the word alone: the caption with the tile's word filled in
  // must equal the full text stored when the task was drawn.
  t.correct = board_.slotCaption == t.expectedText;
  // From the first right answer of the session on, the hint shows only when it is called.
  if (t.correct) rightOnce_ = true;
  givenWord = SlotHoldsWord() ? TrimSpaces(board_.tiles[static_cast<std::size_t>(board_.slotTile - 1)]) : "";
  // The time runs from taskBegan_, not from startTime, which BackToAnswering moves at each
  // correction. Later attempts therefore still count from the beginning of the task.
  attempts_.push_back({givenWord, t.correct, trv::Monotonic() - taskBegan_ - t.excludedTime, answerWay});
  t.state = kJudged;
  t.countdown = Wait(5);
  if (settings().m_bInfWzrokowa) Feedback(t.correct ? fkDobrze : fkZle);
  board_.slotFrameColour = t.correct ? TaskBoard::kGreen : TaskBoard::kRed;
  // DoConfirm hid the frame, so it has to be shown again to carry the colour of the judgement.
  board_.slotFrameShown = true;
  if (settings().m_bInfSluchowa) Play(t.correct ? TaskSound::kRight : TaskSound::kWrong);
}

// A right answer ends the task, a wrong one with corrections left opens another try, and a wrong
// one without any left shows the right answer.
void TaskModel::LeaveJudgement() {
  CThisCwiczenie& t = task();
  const CThisProperties& s = settings();
  if (t.correct) {
    DoShowInfo("", 0);
  } else if (t.correctionsUsed < s.m_iLiczbaPoprawek) {
    ++t.correctionsUsed;
    t.state = kCorrecting;
    t.countdown = Wait(5);
    if (s.m_bInfSluchowa) Play(TaskSound::kCorrection);
    if (s.m_bInfWzrokowa) Feedback(fkPoprawic);
    ClockFraction(1);
  } else {
    // Also counted when no correction is left. With one correction allowed, two wrong answers
    // bring the count to 2, and RecordTask cuts it back to 1.
    ++t.correctionsUsed;
    ShowRightAnswer(6);
    if (s.m_bInfWzrokowa) Feedback(fkPrawidlowe);
    if (s.m_bInfSluchowa) Play(TaskSound::kRightAnswer);
  }
}

void TaskModel::BackToAnswering() {
  CThisCwiczenie& t = task();
  ClockFraction(1);
  // Makes the reaction time start from 0 again: at second 100 with 12 excluded, startTime becomes
  // 88, and 100 - 88 - 12 is 0.
  t.startTime = trv::Monotonic() - t.excludedTime;
  t.state = kAnswering;
  board_.slotFrameColour = TaskBoard::kYellow;
  // DoTakeBack does nothing unless the slot's frame is shown, so this line must come before it.
  board_.slotFrameShown = true;
  DoTakeBack();
  idleTicks_ = 0;
  board_.area = true;
  Bar({.kind = BarChange::kRestore, .on = true});
  // The restore above brings back the bar's elements, so the notice that the training time is over
  // has to be sent after it.
  if (trainingOver_) ShowTrainingOverNotice();
}

void TaskModel::EndOfMessage() {
  CThisCwiczenie& t = task();
  if (SessionTime() > TrainingTime()) {
    EndAtTrainingTime();
    return;
  }
  t.state = kAnswering;
  board_.area = true;
  const char mark = scenario_.levelMark;
  // A pending level message comes before the next task. The task is not recorded on this path yet:
  // Tick does that when kLevelMessage runs out.
  if (settings().m_bInfZmianyPoziomu && mark != CBaseScenario::kMarkNone) {
    board_.area = false;
    t.countdown = Wait(7);
    t.state = kLevelMessage;
    out_.placeMessage = true;
    if (mark == CBaseScenario::kMarkStay)
      board_.message = "Proszę poćwiczyć podobne zadania."_cp;
    else if (mark == CBaseScenario::kMarkUp)
      board_.message = "Następne zadania będą trudniejsze."_cp;
    else if (mark == CBaseScenario::kMarkDown)
      board_.message = "Następne zadania będą łatwiejsze."_cp;
    // Cleared so that the same change of level is announced once.
    scenario_.levelMark = CBaseScenario::kMarkNone;
    return;
  }
  RecordTask();
  DoNextTask();
}

TaskChanges TaskModel::ShowInfo(const std::string& text, int ticks) {
  return Run([&] { DoShowInfo(text, ticks); });
}

// Always ends in kMessage. A caller that needs another state sets it after this call, as
// EndTraining does.
void TaskModel::DoShowInfo(const std::string& text, int ticks) {
  board_.area = false;
  board_.message = text;
  Feedback(fkNone);
  task().state = kMessage;
  task().countdown = Wait(ticks);
}

void TaskModel::RecordTask() {
  CThisCwiczenie& t = task();
  CWyniki record;
  record.pauseCount = t.pauseCount;
  record.corrections = std::min(t.correctionsUsed, settings().m_iLiczbaPoprawek);
  record.excludedTime = t.excludedTime;
  record.reactionTime = trv::Monotonic() - t.startTime - t.excludedTime;
  // A time that comes to no whole second is recorded as 1 second, so the record holds no zero or
  // negative reaction time.
  if (record.reactionTime <= 0 || SecondsOf(record.reactionTime) <= 0) record.reactionTime = SecondsToTime(1);
  // A right answer after a cue counts as right unless the settings say otherwise.
  record.correct = t.correct && (cuesGiven_.empty() || settings().m_bPodpowiedzDobrze);
  record.timeExceeded = t.timeExceeded;
  record.level = settings().m_iPoziom + 1;
  // The scenario counts the record in which a cue may have turned a right answer into a wrong one;
  // the copy made below restores the answer as given, for the log only.
  scenario_.AddTaskRecord(record);
  // The task file tells the answer as it was, and the cues that came before it.
  CWyniki answered = record;
  answered.correct = t.correct;
  std::string cues;
  for (const CueUse& c : cuesGiven_)
    cues += (cues.empty() ? "" : " ") + std::string(1, c.cue) + ":" + std::to_string(c.second);
  scenario_.LogTask(answered, givenWord, answerWay, attempts_, cues);
  out_.record = record;
}

void TaskModel::EndTraining(const std::string& text) {
  // An open help has to go first: while it shows, Tick runs HelpTick alone and the ending would
  // not count down.
  board_.help = false;
  out_.placeMessage = true;
  DoShowInfo(text, 7);
  task().countdown = Wait(7);
  // Replaces the kMessage that DoShowInfo has just set, so that the countdown leads to closing and
  // not to another task.
  task().state = kEnding;
  out_.demoStopped = true;
}

TaskChanges TaskModel::TogglePause() {
  return Run([this] { DoTogglePause(); });
}

void TaskModel::DoTogglePause() {
  CThisCwiczenie& t = task();
  if (board_.help) return;  // the help holds the task; it is not a pause to end
  if (t.state == kAnswering) {
    // The summary is taken while the task is still open, and its start level is replaced by the
    // one noted at the instruction.
    TRN_RESULTS snapshot = scenario_.SummariseTasks();
    snapshot.LevelStart = startLevel;
    out_.summary = snapshot;
    // The limit shown is capped at an hour, as in InfoRows: a setting of 90 minutes gives 3600
    // seconds.
    out_.summaryLimit = SecondsToTime(std::min(settings().m_iCzasTreningu, 60) * 60);
    ++t.pauseCount;
    HoldTask("PAUZA");
    out_.placeMessage = true;
  } else if (t.state == kPaused) {
    out_.summaryHidden = true;
    ResumeTask();
  }
}

// Shared by the pause and the help, which both use kPaused; board_.help tells them apart. Both
// callers make sure that the task is in kAnswering, so that is the state saved for ResumeTask.
void TaskModel::HoldTask(const std::string& message) {
  CThisCwiczenie& t = task();
  t.savedState = kAnswering;
  t.savedCountdown = t.countdown;
  t.state = kPaused;
  t.SetSavedInfoText(board_.message);
  board_.area = false;
  board_.message = message;
  Feedback(fkNone);
}

void TaskModel::ResumeTask() {
  CThisCwiczenie& t = task();
  t.state = t.savedState;
  t.countdown = t.savedCountdown;
  board_.message = t.savedInfoText;
  board_.area = true;
  // With on false the restore leaves out what was hidden on purpose, so a clock switched off stays
  // off after the pause.
  Bar({.kind = BarChange::kRestore, .on = false});
  if (trainingOver_) ShowTrainingOverNotice();
}

TaskChanges TaskModel::ToggleHelp() {
  return Run([this] { DoToggleHelp(); });
}

void TaskModel::DoToggleHelp() {
  if (!board_.help) {
    // The help opens only over a task that awaits its answer, because HoldTask saves just that
    // state.
    if (task().state != kAnswering) return;
    board_.help = true;
    helpTicks_ = 0;
    HoldTask("");
    return;
  }
  board_.help = false;
  ResumeTask();
}

void TaskModel::HelpTick() {
  task().AddExcludedTime(SecondsToTime(1));
  const int limit = settings().m_iCzasReakcji;
  // A forgotten help closes by itself after as many minutes as the reaction limit has, or after 5
  // minutes (300 ticks) without a limit.
  if (++helpTicks_ >= (limit != kNoLimit ? limit * 60 : 5 * 60)) DoToggleHelp();
}

TaskChanges TaskModel::ClickHelp() {
  return Run([this] {
    if (!settings().m_bMysz && !settings().m_bEkran) return;
    // The test comes before Acted, so a click that does nothing leaves the hint and the idle count
    // alone.
    if (board_.help || task().state == kAnswering) {
      Acted();
      DoToggleHelp();
    }
  });
}

// ---- The hint ----

void TaskModel::Acted() {
  // Each action of the patient takes back a called hint. Code that wants a hint must therefore use
  // Acted first and CallHint after it.
  hintCalled_ = false;
  idleTicks_ = 0;
}

// The step is stored, not worked out when shown, because ClickSlot asks for kPickWordFirst, which
// NextStep does not return.
void TaskModel::CallHint(trv::AnswerStep step) {
  hintCalled_ = true;
  calledStep_ = step;
}

trv::AnswerStep TaskModel::NextStep() const {
  using trv::AnswerStep;
  // A filled slot can be confirmed only while it has the highlight. With an empty slot, picked_
  // tells a word the patient chose from the first tile's starting highlight.
  if (SlotHoldsWord()) return board_.slotFrameShown ? AnswerStep::kConfirm : AnswerStep::kPickSlot;
  return picked_ ? AnswerStep::kMoveWord : AnswerStep::kPickWord;
}

void TaskModel::UpdateHint() {
  board_.mark = task().state != kJudged ? TaskBoard::kNoMark
                : task().correct        ? TaskBoard::kRightMark
                                        : TaskBoard::kWrongMark;
  const bool answering = task().state == kAnswering && board_.area && board_.slotShown && !board_.help;
  board_.cueButton = !settings().m_sPodpowiedzi.empty() && (settings().m_bMysz || settings().m_bEkran);
  // Before the first right answer the hint shows during the whole answering time and follows each
  // step; later it needs a call.
  board_.hint = answering && (!rightOnce_ || hintCalled_);
  if (!board_.hint) return;
  const CThisProperties& s = settings();
  board_.hintText =
      trv::AnswerHint(hintCalled_ ? calledStep_ : NextStep(), s.m_bKlawiatura, s.m_bMysz, s.m_bEkran);
}

TaskChanges TaskModel::EndByUser() {
  return Run([this] { DoEndByUser(); });
}

void TaskModel::DoEndByUser() {
  userBreak = true;
  if (sessionEnd_ == trv::SessionEnd::kNone) sessionEnd_ = trv::SessionEnd::kUser;
  out_.summaryHidden = true;
  out_.demoStopped = true;
  // The first request shows the closing message; a second one during it closes the window without
  // waiting.
  if (task().state == kEnding) {
    out_.close = true;
    return;
  }
  Feedback(fkNone);
  EndTraining("KONIEC TRENINGU");
}

// ---- Presenting a task ----

TaskChanges TaskModel::NextTask() {
  return Run([this] { DoNextTask(); });
}

// Clears all that belongs to the previous task, draws a new one and sets up its board. It does not
// set the state itself except through EndTraining when nothing can be drawn, so callers choose the
// state.
void TaskModel::DoNextTask() {
  const CThisProperties& s = settings();
  board_.area = false;
  out_.pictureFreed = true;
  AnswerButtons(false);
  Bar({.kind = BarChange::kClock, .on = s.m_iCzasReakcji != kNoLimit});
  ClockFraction(1);
  userBreak = false;
  givenWord.clear();
  answerWay = trv::AnswerWay::kNone;
  attempts_.clear();
  trainingOver_ = false;
  picked_ = false;
  hintCalled_ = false;
  idleTicks_ = 0;
  cuesGiven_.clear();
  nextCue_ = 0;
  lettersShown_ = 0;

  drawn_ = scenario_.DrawTask();
  // Kept apart from startTime, which later corrections move.
  taskBegan_ = task().startTime;
  if (!drawn_) {
    // The reason is set before EndTraining so that the session's end is told as missing material,
    // with the detail and the message box text taken from the scenario.
    if (sessionEnd_ == trv::SessionEnd::kNone) sessionEnd_ = trv::SessionEnd::kNoMaterial;
    sessionEndDetail_ = scenario_.DrawFailure();
    out_.missingMaterial = scenario_.MissingMaterial();
    EndTraining("KONIEC TRENINGU");
    return;
  }
  CThisCwiczenie& t = task();
  const std::string& answer = t.Name();
  board_.question = t.Question();

  dotsPattern = trv::DotsPattern(answer);
  // The two spaces on each side of the answer are what SlotPattern looks for, and the same string
  // becomes expectedText, against which Judge compares the caption.
  const std::string full = t.TextBefore() + "  " + answer + "  " + t.TextAfter();
  board_.slotFullText = full;
  board_.slotTile = 0;
  const std::string pattern = SlotPattern(full, answer, dotsPattern);
  board_.slotPattern = pattern;
  board_.slotCaption = pattern;
  t.expectedText = full;

  board_.slotFrameColour = TaskBoard::kYellow;
  board_.slotFrameShown = false;
  board_.tileFrameShown.fill(false);
  board_.tileFrameShown[0] = true;
  // The selected item and the visible frame have to agree: 0 is the slot, 1 to 4 are the tiles.
  // Keyboard moves start from this first tile.
  t.SetSelected(1);
  board_.divider = true;
  board_.slotShown = true;
  // A task of fewer words leaves the last tiles empty and hidden.
  const int words = std::clamp(s.m_iLiczbaSlow, 2, 4);
  for (int i = 0; i < 4; ++i) {
    board_.tiles[static_cast<std::size_t>(i)] = i < words ? t.Word(i) : "";
    board_.tileShown[static_cast<std::size_t>(i)] = i < words;
  }
  // The information box shows the task's figures from the moment it shows, not from the first tick.
  InfoRows();
  out_.taskPresented = true;
  AnswerButtons(true);
  Bar({.kind = BarChange::kRestore, .on = true});
  board_.area = true;
}

// ---- Answering ----

bool TaskModel::FrameShown(int item) const {
  // Item 0 is the slot and items 1 to 4 are the tiles, stored at index item - 1; the helpers below
  // number them the same way.
  return item == 0 ? board_.slotFrameShown : board_.tileFrameShown[static_cast<std::size_t>(item - 1)];
}

void TaskModel::SetFrameShown(int item, bool shown) {
  if (item == 0)
    board_.slotFrameShown = shown;
  else
    board_.tileFrameShown[static_cast<std::size_t>(item - 1)] = shown;
}

bool TaskModel::Present(int item) const {
  return item == 0 ? board_.slotShown : board_.tileShown[static_cast<std::size_t>(item - 1)];
}

// Returns 0 when no tile has the highlight, for example while the slot has it.
int TaskModel::HighlightedTile() const {
  for (int k = 1; k <= 4; ++k)
    if (FrameShown(k)) return k;
  return 0;
}

// The pattern swaps its dots for "...", and the caption swaps "..." for the word: "To jest  ...
// ." becomes "To jest  kot  .". Keeping "..." in the pattern lets DoTakeBack find the gap again.
// The slot must be empty, and the caller gives it the highlight afterwards.
void TaskModel::MoveTileIntoSlot(int k) {
  SetFrameShown(k, false);
  board_.tileShown[static_cast<std::size_t>(k - 1)] = false;
  board_.slotPattern = ReplaceAll(board_.slotCaption, dotsPattern, "...");
  board_.slotCaption = ReplaceAll(board_.slotPattern, "...", board_.tiles[static_cast<std::size_t>(k - 1)]);
  board_.slotTile = k;
  // The demonstration's words are not the patient's.
  if (task().state != kDemonstration) picked_ = true;
}

TaskChanges TaskModel::InsertWord() {
  return Run([this] { DoInsertWord(); });
}

void TaskModel::DoInsertWord() {
  // A highlighted slot, no highlighted tile or a slot already filled leaves everything as it is,
  // so a repeated key does no harm to the answer.
  if (board_.slotFrameShown) return;
  const int k = HighlightedTile();
  if (k == 0 || SlotHoldsWord()) return;
  MoveTileIntoSlot(k);
  board_.slotFrameShown = true;
  task().SetSelected(0);
}

TaskChanges TaskModel::TakeBack() {
  return Run([this] { DoTakeBack(); });
}

void TaskModel::DoTakeBack() {
  // Works only on a filled slot that has the highlight. Callers that must empty the slot in any
  // case show its frame first.
  if (!board_.slotFrameShown || !SlotHoldsWord()) return;
  // The word goes back to its own tile, which takes the highlight; a tile taken away or not in
  // use stays hidden.
  const int linked = board_.slotTile;
  SetFrameShown(linked, true);
  task().SetSelected(linked);
  board_.slotFrameShown = false;
  board_.slotTile = 0;
  // The present dotsPattern goes back in, so letters already given by a cue stay visible after the
  // word has left.
  board_.slotPattern = ReplaceAll(board_.slotPattern, "...", dotsPattern);
  board_.slotCaption = board_.slotPattern;
  board_.tileShown[static_cast<std::size_t>(linked - 1)] = true;
}

// A negative from means that there is no old frame to hide.
void TaskModel::MoveHighlight(int from, int to) {
  if (from >= 0) SetFrameShown(from, false);
  SetFrameShown(to, true);
  task().SetSelected(to);
}

TaskChanges TaskModel::HighlightNext() {
  return Run([this] { DoHighlight(true); });
}

TaskChanges TaskModel::HighlightPrevious() {
  return Run([this] { DoHighlight(false); });
}

void TaskModel::DoHighlight(bool forward) {
  // The slot takes part in the round only while it holds a word; otherwise the round starts at
  // tile 1.
  const int s = SlotHoldsWord() ? 0 : 1;
  int h = -1;
  for (int i = s; i <= 4; ++i)
    if (FrameShown(i)) h = i;
  if (h < 0) return;
  // Hidden items are passed over and the ends join up. With tile 2's word in the slot the round is
  // 0, 1, 3, 4: forward from 1 goes to 3, and from 4 to the slot.
  if (forward) {
    for (int j = h + 1; j <= 4; ++j)
      if (Present(j)) return MoveHighlight(h, j);
    for (int j = s; j < h; ++j)
      if (Present(j)) return MoveHighlight(h, j);
  } else {
    for (int j = h - 1; j >= s; --j)
      if (Present(j)) return MoveHighlight(h, j);
    for (int j = 4; j > h; --j)
      if (Present(j)) return MoveHighlight(h, j);
  }
}

void TaskModel::ShowRightAnswer(int wait) {
  CThisCwiczenie& t = task();
  t.state = kAnswerShown;
  t.countdown = Wait(wait);
  board_.tileShown.fill(false);
  board_.tileFrameShown.fill(false);
  board_.divider = false;
  board_.tiles[0] = t.Name();
  // A slot with a wrong word already has "..." in its pattern. An empty one still has dots there,
  // and without this step the replacement below would find no gap.
  if (!SlotHoldsWord()) board_.slotPattern = ReplaceAll(board_.slotCaption, dotsPattern, "...");
  board_.slotCaption = ReplaceAll(board_.slotPattern, "...", board_.tiles[0]);
  board_.slotTile = 1;
  board_.slotFrameColour = TaskBoard::kGreen;
  board_.slotFrameShown = true;
  AnswerButtons(false);
  Feedback(fkNone);
}

TaskChanges TaskModel::Confirm() {
  return Run([this] { DoConfirm(); });
}

void TaskModel::DoConfirm() {
  // Only the highlighted slot can be confirmed. Its frame then disappears until Judge shows it
  // again in the colour of the result.
  if (task().Selected() != 0) return;
  board_.slotFrameShown = false;
  task().state = kConfirmed;
  task().countdown = Wait(1);
  AnswerButtons(false);
}

// The bar's buttons and the clicks answer only while a task awaits its answer, so a task on
// screen in any other state (the demonstration's included) is never confirmed twice.
TaskChanges TaskModel::ClickTak() {
  return Run([this] {
    if (task().state != kAnswering) return;
    Acted();
    DoInsertWord();
  });
}

TaskChanges TaskModel::ClickNie() {
  return Run([this] {
    if (task().state != kAnswering) return;
    Acted();
    DoTakeBack();
  });
}

TaskChanges TaskModel::ClickGotowe() {
  return Run([this] {
    if (task().state != kAnswering || !settings().m_bMysz) return;
    Acted();
    // GOTOWE with the word not yet in the slot (or the slot not highlighted) confirms nothing:
    // the hint names what is missing.
    if (task().Selected() != 0) {
      CallHint(NextStep());
      return;
    }
    // A task that came from the demonstration keeps that way even when the patient answers it;
    // KeyDown treats Enter the same.
    if (answerWay != trv::AnswerWay::kDemonstration) answerWay = trv::AnswerWay::kMouse;
    DoConfirm();
  });
}

TaskChanges TaskModel::ClickTile(int k) {
  return Run([this, k] {
    if (task().state != kAnswering || !settings().m_bMysz || k < 1 || k > 4) return;
    Acted();
    if (!Present(k)) return;
    picked_ = true;  // the tile already highlighted is chosen too
    if (FrameShown(k)) return;
    // The slot's frame is cleared along with the tiles', so one item alone has the highlight
    // afterwards.
    for (int i = 0; i <= 4; ++i) SetFrameShown(i, false);
    SetFrameShown(k, true);
    task().SetSelected(k);
  });
}

TaskChanges TaskModel::ClickSlot() {
  return Run([this] {
    if (task().state != kAnswering || !settings().m_bMysz) return;
    Acted();
    // A click on the empty slot puts in only a word the patient chose: the first tile's
    // highlight at a task's start is no choice of a patient who answers by clicks.
    if (!picked_) {
      CallHint(trv::AnswerStep::kPickWordFirst);
      return;
    }
    const int k = HighlightedTile();
    if (k == 0) return;
    // With a word already in the slot the click only moves the highlight there, which makes the
    // word ready to confirm; an empty slot takes the highlighted tile's word.
    if (SlotHoldsWord())
      SetFrameShown(k, false);
    else
      MoveTileIntoSlot(k);
    board_.slotFrameShown = true;
    task().SetSelected(0);
  });
}

TaskChanges TaskModel::ClickUnderTile() {
  return Run([this] {
    if (task().state != kAnswering || !settings().m_bMysz) return;
    Acted();
    DoTakeBack();
  });
}

TaskChanges TaskModel::ClickPicture() {
  return Run([this] {
    if (task().state != kAnswering || (!settings().m_bMysz && !settings().m_bEkran)) return;
    Acted();
    CallHint(NextStep());
  });
}

bool TaskModel::DeviceAllowed(Device device) {
  return device == Device::kMouse ? settings().m_bMysz : settings().m_bEkran;
}

// A plain question that does not go through Run, so asking it changes neither the board nor out_.
bool TaskModel::DragAllowed(Device device) { return task().state == kAnswering && DeviceAllowed(device); }

TaskChanges TaskModel::DropTileOnSlot(int k, Device device) {
  return Run([this, k, device] {
    if (task().state != kAnswering || !DeviceAllowed(device) || k < 1 || k > 4 || !Present(k)) return;
    Acted();
    // A word already there is exchanged. Dropping tile 3 while tile 1's word is in the slot brings
    // tile 1 back and hides tile 3. Present was tested above, so the tile whose word is in the
    // slot cannot be dropped on it.
    if (SlotHoldsWord()) {
      board_.slotFrameShown = true;
      DoTakeBack();
    }
    // Also clears the highlight that DoTakeBack may just have given to the returned tile.
    for (int i = 0; i <= 4; ++i) SetFrameShown(i, false);
    MoveTileIntoSlot(k);
    board_.slotFrameShown = true;
    task().SetSelected(0);
  });
}

TaskChanges TaskModel::DragOutOfSlot(Device device) {
  return Run([this, device] {
    if (task().state != kAnswering || !DeviceAllowed(device) || !SlotHoldsWord()) return;
    Acted();
    // DoTakeBack highlights the returning tile without clearing the others, so their frames go
    // first.
    for (int i = 1; i <= 4; ++i) SetFrameShown(i, false);
    board_.slotFrameShown = true;
    DoTakeBack();
  });
}

// ---- Keys ----

void TaskModel::Navigate(bool forward) {
  // The first press moves the highlight and orders the delay; further presses are ignored until
  // KeyDelayOver, so a held key moves at a steady pace.
  if (keyDelay_) return;
  keyDelay_ = true;
  out_.keyDelay = true;
  DoHighlight(forward);
  picked_ = true;
}

TaskChanges TaskModel::KeyDelayOver() {
  return Run([this] { keyDelay_ = false; });
}

void TaskModel::LeaveDemonstration() {
  CThisCwiczenie& t = task();
  t.state = kAnswering;
  out_.demoStopped = true;
  // The patient's answering time starts now, not when the demonstration drew the task.
  t.startTime = trv::Monotonic() - t.excludedTime;
  // The attempts are timed from the same moment, so the time spent watching is left out of them
  // too.
  taskBegan_ = t.startTime;
  attempts_.clear();
  ClockFraction(1);
  // The task is the patient's to answer: a word the demonstration put in goes back, and the
  // highlight starts on the first tile as for a task just drawn.
  if (SlotHoldsWord()) {
    board_.slotFrameShown = true;
    DoTakeBack();
  }
  for (int i = 0; i <= 4; ++i) SetFrameShown(i, false);
  SetFrameShown(1, true);
  t.SetSelected(1);
  picked_ = false;
  Acted();
}

// The order of the tests decides which keys work where: the open help takes only its own closing
// keys, a pause only Escape and the pause key, a demonstration only Enter and space besides
// Escape. The pause and the therapist's cue come before the keyboard setting, so they work even
// when the patient's keyboard is switched off.
TaskChanges TaskModel::KeyDown(TaskKey key) {
  return Run([this, key] {
    CThisCwiczenie& t = task();
    if (board_.help) {
      if (key == TaskKey::kEscape || key == TaskKey::kHelp) DoToggleHelp();
      return;
    }
    if (key == TaskKey::kHelp) {
      DoToggleHelp();
      return;
    }
    if (t.state == kPaused && key != TaskKey::kEscape && key != TaskKey::kPause) return;
    if (key == TaskKey::kEscape) {
      DoEndByUser();
      return;
    }
    // Stands after Escape, so that the session can be ended while the other keys are blocked.
    if (keysBlocked) return;
    if (t.state == kDemonstration) {
      if (key == TaskKey::kReturn || key == TaskKey::kSpace) LeaveDemonstration();
      return;
    }
    if ((t.state == kAnswering || t.state == kPaused) && key == TaskKey::kPause) {
      DoTogglePause();
      return;
    }
    if (key == TaskKey::kCueTherapist) {
      if (t.state == kAnswering) {
        Acted();
        DoAskCue();
      }
      return;
    }
    if (t.state != kAnswering || !settings().m_bKlawiatura) return;
    Acted();
    switch (key) {
      case TaskKey::kUp:
        Navigate(false);
        break;
      case TaskKey::kDown:
      case TaskKey::kSpace:
        Navigate(true);
        break;
      case TaskKey::kLeft:
      case TaskKey::kRight:
        // These keys move nothing; they only start the same delay as the arrows up and down.
        if (!keyDelay_) {
          keyDelay_ = true;
          out_.keyDelay = true;
        }
        break;
      case TaskKey::kReturn:
        // Enter on a word only highlighted confirms nothing: the hint names the step missing.
        if (t.Selected() != 0) {
          CallHint(SlotHoldsWord() ? trv::AnswerStep::kPickSlot : trv::AnswerStep::kMoveWord);
          break;
        }
        if (answerWay != trv::AnswerWay::kDemonstration) answerWay = trv::AnswerWay::kKeyboard;
        DoConfirm();
        break;
      case TaskKey::kInsert:
        DoInsertWord();
        break;
      case TaskKey::kTakeBack:
        DoTakeBack();
        break;
      case TaskKey::kTempo:
        out_.askTempo = true;
        break;
      case TaskKey::kSkip:
        // The skipped task does not pass through RecordTask, so neither the scenario nor the task
        // file gets a record of it here.
        DoNextTask();
        break;
      case TaskKey::kDemonstration:
        DoStartDemonstration();
        break;
      case TaskKey::kCue:
        DoAskCue();
        break;
      default:
        break;
    }
  });
}

TaskChanges TaskModel::KeyUp(TaskKey key) {
  return Run([this, key] {
    // Tab moves the highlight when it is released. KeyDown has no step for it, so one press does
    // not move twice.
    if (key == TaskKey::kTab && !keysBlocked && task().state == kAnswering && settings().m_bKlawiatura) {
      Acted();
      Navigate(true);
    }
  });
}

TaskChanges TaskModel::SetTempo(int newTempo) {
  return Run([this, newTempo] {
    tempo = ValidTempo(newTempo);
    settings().m_iTempo = tempo;
    scenario_.WriteBackTempo();
  });
}

// ---- Cues ----

std::string TaskModel::DotsWithLetters(const std::string& word, int letters) {
  std::string dots = trv::DotsPattern(word);
  int shown = 0;
  for (std::size_t i = 0; i < word.size() && i < dots.size() && shown < letters; ++i) {
    // A space is not a letter and does not use up the number: three letters of "na dom" show "n",
    // "a" and "d". The other places keep what DotsPattern put there.
    if (word[i] == ' ') continue;
    dots[i] = word[i];
    ++shown;
  }
  return dots;
}

TaskChanges TaskModel::AskCue() {
  return Run([this] {
    if (task().state != kAnswering || board_.help) return;
    Acted();
    DoAskCue();
  });
}

TaskChanges TaskModel::ClickCue() {
  return Run([this] {
    if (task().state != kAnswering || board_.help || (!settings().m_bMysz && !settings().m_bEkran)) return;
    Acted();
    DoAskCue();
  });
}

int TaskModel::WordsLeft() const {
  int left = 0;
  for (int k = 1; k <= 4; ++k)
    if (Present(k) || board_.slotTile == k) ++left;
  return left;
}

bool TaskModel::CueAvailable(char cue) {
  const std::string& name = task().Name();
  switch (cue) {
    case trv::kCueHear:
      return !scenario_.CueRecording(name).empty();
    case trv::kCueLetter: {
      const auto letters =
          static_cast<int>(std::count_if(name.begin(), name.end(), [](char c) { return c != ' '; }));
      // The last letter is held back, so a word of three letters gives two letter cues at most.
      return lettersShown_ < letters - 1;
    }
    case trv::kCueFewer:
      // At least two words must stay, so that there is still a choice to make.
      return WordsLeft() > 2;
    default:
      return false;
  }
}

// The cues take turns in the order of the setting, and one that cannot be given is passed over.
// With "hlf", nextCue_ 1 and no letter left, "f" is given and nextCue_ becomes (1 + 1 + 1) % 3 =
// 0, so "h" is next. When none is available nothing happens and no cue is counted.
void TaskModel::DoAskCue() {
  const std::string& order = settings().m_sPodpowiedzi;
  if (order.empty() || task().state != kAnswering) return;
  for (std::size_t tried = 0; tried < order.size(); ++tried) {
    const char cue = order[(nextCue_ + tried) % order.size()];
    if (!CueAvailable(cue)) continue;
    nextCue_ = (nextCue_ + tried + 1) % order.size();
    GiveCue(cue);
    return;
  }
}

void TaskModel::GiveCue(char cue) {
  CThisCwiczenie& t = task();
  // The cue is about the word the slot waits for: a word in it goes back first.
  if (SlotHoldsWord()) {
    board_.slotFrameShown = true;
    DoTakeBack();
  }
  // The second is that of the reaction time, with the excluded time left out and no value below 0.
  cuesGiven_.push_back({cue, std::max(0, SecondsOf(trv::Monotonic() - t.startTime - t.excludedTime))});
  if (cue == trv::kCueHear) {
    out_.cueRecording = scenario_.CueRecording(t.Name());
  } else if (cue == trv::kCueLetter) {
    ++lettersShown_;
    const std::string dots = DotsWithLetters(t.Name(), lettersShown_);
    // The new dots are swapped in by searching for the old ones, so dotsPattern may change only
    // after this. It must change then, or the next word or letter would not find the gap.
    board_.slotPattern = ReplaceAll(board_.slotPattern, dotsPattern, dots);
    board_.slotCaption = board_.slotPattern;
    dotsPattern = dots;
  } else if (cue == trv::kCueFewer) {
    // The last wrong word still offered goes; a highlight on it moves to the first tile left.
    for (int k = 4; k >= 1; --k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      // Tiles already taken away and the right word are passed over; the words are compared
      // without outer spaces.
      if (!Present(k) || TrimSpaces(board_.tiles[i]) == TrimSpaces(t.Name())) continue;
      const bool highlighted = FrameShown(k);
      board_.tileShown[i] = false;
      SetFrameShown(k, false);
      if (highlighted) {
        for (int j = 1; j <= 4; ++j) {
          if (!Present(j)) continue;
          // The old frame is already off, so only the new one is set, together with the selected
          // item.
          MoveHighlight(-1, j);
          break;
        }
      }
      break;
    }
  }
}

// ---- Demonstration ----

TaskChanges TaskModel::StartDemonstration() {
  return Run([this] { DoStartDemonstration(); });
}

void TaskModel::DoStartDemonstration() {
  out_.demoInterval = 500;
  // The first DemoTick finds step 11 and draws a task of its own, so the task on the board is
  // given up.
  demoStep = 11;
  task().state = kDemonstration;
}

// Step 11 draws a task, 21 moves the highlight until it stands on the right word, and 31 puts that
// word into the slot. Then 11 follows again, so tasks are shown until the patient takes over or
// the session ends.
TaskChanges TaskModel::DemoTick() {
  return Run([this] {
    ClockFraction(1 - demoFraction);
    demoFraction += 0.2f;
    const std::string level = std::to_string(settings().m_iPoziom + 1);
    Bar({.kind = BarChange::kInfoText, .row = 4, .text = level});
    Bar({.kind = BarChange::kInfoText, .row = 7, .text = level});
    CThisCwiczenie& t = task();
    switch (demoStep) {
      case 0:
        out_.demoStopped = true;
        t.state = kAnswering;
        break;
      case 11: {
        demoStep = 21;
        // A group used up during the demonstration starts afresh: the demonstration never moves
        // the patient's level.
        scenario_.SetLevelRuleSuspended(true);
        DoNextTask();
        scenario_.SetLevelRuleSuspended(false);
        // When nothing could be drawn, DoNextTask has already begun the ending, and setting
        // kDemonstration below would undo it.
        if (!drawn_) return;
        // Set after the draw, because DoNextTask puts the way back to kNone.
        answerWay = trv::AnswerWay::kDemonstration;
        t.state = kDemonstration;
        // The interval is in milliseconds: tempo 2 gives 350 here and 800 for the rest after the
        // word is in.
        out_.demoInterval = 700 / tempo;
        break;
      }
      case 21: {
        // The highlight moves before the word is checked. If the right word is on the first of
        // four tiles, it passes 2, 3 and 4 and comes back to 1 on the fourth tick.
        DoHighlight(true);
        const int selected = t.Selected();
        const std::string& shown =
            selected == 0 ? board_.slotCaption : board_.tiles[static_cast<std::size_t>(selected - 1)];
        if (TrimSpaces(shown) == TrimSpaces(t.Name())) demoStep = 31;
        break;
      }
      case 31:
        DoInsertWord();
        // The next task is prepared only once the sentence is complete; the longer interval leaves
        // it on view, and the clock starts full again.
        if (board_.slotCaption == t.expectedText) {
          demoStep = 11;
          out_.demoInterval = 1600 / tempo;
          demoFraction = 0;
        }
        break;
      default:
        break;
    }
  });
}
