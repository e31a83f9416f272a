#include "window/Mainform.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "controlbar/AskTempo.h"
#include "controlbar/Infopanel.h"
#include "controlbar/Tgotowe.h"
#include "controlbar/Tlinfo.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "platform/Sound.h"
#include "scenario/ModuleRandom.h"
#include "support/Log.h"
#include "support/Mytime.h"
#include "ui/Label.h"
#include "ui/MessageBoxes.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "ui/VirtualKeys.h"
#include "window/Cdisplaypositions.h"
#include "window/Tmyimage.h"
#include "window/UntCleverLabel.h"

namespace {

const std::string kLogName = "trv_Zirwantelos";
constexpr TColor kAreaColor{125, 210, 164};
constexpr TColor kHighlight{241, 248, 7};
constexpr TColor kGreen{23, 198, 19};
constexpr TColor kRed{255, 0, 0};
constexpr TColor kDarkGreen{0, 128, 0};
constexpr int kNoLimit = 1380;  // minutes: a switched-off time limit
constexpr int kQuestionHeight = 50;

// The bar's feedback kinds.
constexpr int kFbRight = 0;
constexpr int kFbWrong = 1;
constexpr int kFbTimeOver = 2;
constexpr int kFbCorrect = 3;
constexpr int kFbRightAnswer = 4;
constexpr int kFbNone = 5;

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// A tempo outside 1 to 3 (an unreadable combo box gives 0) would make the waits divide by zero
// or run backwards; it counts as normal.
int ValidTempo(int tempo) { return tempo >= 1 && tempo <= 3 ? tempo : 2; }

}  // namespace

std::string TZirwantelosMainForm::DotsPattern(const std::string& word) {
  std::string dots = "...";
  for (std::size_t i = 1; word.size() >= dots.size(); ++i)
    dots.insert(i - 1, 1, word[i - 1] == ' ' ? ' ' : '.');
  return dots;
}

TZirwantelosMainForm::TZirwantelosMainForm(TComponent* owner) : TForm(owner) {
  SetName("ZirwantelosMainForm");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetColor(kAreaColor);
  Font().SetName("Arial");
  SetKeyPreview(true);
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  OnResize = [this](TObject*) { Guarded([this] { FormResize(); }); };
  OnKeyDown = [this](TObject*, unsigned short& key, TShiftState shift) {
    Guarded([&] { FormKeyDown(key, shift); });
  };
  OnKeyUp = [this](TObject*, unsigned short& key, TShiftState shift) {
    Guarded([&] { FormKeyUp(key, shift); });
  };
  CreateDesignedComponents();

  if (!scenario_.LoadMaterial()) {
    materialUnusable_ = true;
    textDataMissing_ = true;
    return;
  }
  CreateLastingControls();
  scenario_.ReportMissingPictures();
  TimerSec->SetEnabled(false);
  trv::SeedRandomFromClock();
}

TZirwantelosMainForm::~TZirwantelosMainForm() {
  if (pointerHidden_ && Screen) Screen->SetCursor(savedScreenCursor_);
}

void TZirwantelosMainForm::CreateDesignedComponents() {
  PCenter = new TPanel(this);
  PCenter->SetName("PCenter");
  PCenter->SetParent(this);
  PCenter->SetCaption("");
  PCenter->SetBevelOuter(bvNone);
  PCenter->SetBevelInner(bvNone);
  PCenter->SetColor(kAreaColor);
  PCenter->SetBounds(0, 0, Width(), Height());

  auto timer = [this](const char* name, int interval, void (TZirwantelosMainForm::*tick)()) {
    TTimer* t = new TTimer(this);
    t->SetName(name);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->OnTimer = [this, tick](TObject*) { Guarded([this, tick] { (this->*tick)(); }); };
    return t;
  };
  TimerSec = timer("TimerSec", 1000, &TZirwantelosMainForm::TimerSecTimer);
  TimerOpoznienie = timer("TimerOpoznienie", 200, &TZirwantelosMainForm::TimerOpoznienieTimer);

  auto label = [this](const char* name) {
    TLabel* l = new TLabel(this);
    l->SetName(name);
    l->SetParent(PCenter);
    l->SetCaption("");
    return l;
  };
  LQuestion = label("LQuestion");
  LQuestion->SetAutoSize(false);
  LQuestion->SetAlignment(taCenter);
  LQuestion->SetLayout(tlBottom);
  LQuestion->SetTransparent(true);
  LQuestion->SetHeight(kQuestionHeight);
  LSecQuestion = label("LSecQuestion");
  LInitDescr = label("LInitDescr");
  LBackDescr = label("LBackDescr");
  for (TLabel* l : {LSecQuestion, LInitDescr, LBackDescr}) l->Hide();

  TShape** shapes[] = {&Shape101, &Shape102, &Shape103, &Shape104};
  for (int i = 0; i < 4; ++i) {
    TShape* s = new TShape(this);
    s->SetName("Shape10" + std::to_string(i + 1));
    s->SetParent(PCenter);
    s->Brush().SetColor(kAreaColor);
    s->Pen().SetColor(kAreaColor);
    s->OnClick = [this](TObject*) { Guarded([this] { CofnijElement(); }); };
    *shapes[i] = s;
  }
  TimerTics = timer("TimerTics", 500, &TZirwantelosMainForm::TimerTicsTimer);
}

void TZirwantelosMainForm::CreateLastingControls() {
  PCenter->SetBounds(0, 0, PCenter->Width(), PCenter->Height());
  readyButton = new TGotowe(PCenter);
  readyButton->SetName("readyButton");
  readyButton->CaptionLabel()->OnClick = [this](TObject*) { Guarded([this] { PGotoweClick(); }); };
  infoLabel = new TLInfo(this);
  infoLabel->SetName("infoLabel");
  infoLabel->SetParent(this);
  picture = new TMyImage(PCenter);
  picture->SetName("picture");
  summaryPanel = new InfoPanel(this);
  summaryPanel->SetName("summaryPanel");
  summaryPanel->SetParent(this);
  summaryPanel->Hide();
}

bool TZirwantelosMainForm::CreateSessionControls() {
  try {
    auto frame = [this](const std::string& name) {
      TShape* s = new TShape(this);
      s->SetName(name);
      s->SetParent(PCenter);
      s->Brush().SetColor(kAreaColor);
      s->Pen().SetWidth(7);
      s->Hide();
      return s;
    };
    slotFrame = frame("slotFrame");
    for (int i = 0; i < 4; ++i) tileFrames[i] = frame("tileFrame" + std::to_string(i + 1));

    auto box = [this](const std::string& name) {
      TCleverLabel* b = new TCleverLabel(this);
      b->SetName(name);
      b->SetParent(PCenter);
      b->Font().SetName("Arial");
      b->Font().SetSize(28);
      b->SetOuterWidth(0);
      b->SetInnerWidth(2);
      b->SetAutoSize(false);
      b->SetCaption("");
      b->SetFrameState(0);
      return b;
    };
    answerSlot = box("answerSlot");
    answerSlot->OnClick = [this](TObject*) { Guarded([this] { PSentenceClick(); }); };
    for (int i = 0; i < 4; ++i) {
      wordTiles[i] = box("wordTile" + std::to_string(i + 1));
      wordTiles[i]->OnClick = [this, i](TObject*) { Guarded([this, i] { PWordClick(i + 1); }); };
    }
    divider = new TShape(this);
    divider->SetName("divider");
    divider->SetParent(PCenter);
    divider->Brush().SetColor(kDarkGreen);
    divider->Pen().SetColor(kDarkGreen);
    divider->Hide();
    wordFrame = new TShape(this);
    wordFrame->SetName("wordFrame");
    wordFrame->SetParent(PCenter);
    wordFrame->Brush().SetStyle(bsClear);
    wordFrame->Pen().SetColor(kDarkGreen);
    wordFrame->Pen().SetWidth(7);
    wordFrame->Hide();
  } catch (const std::bad_alloc&) {
    ShowMessage("Błąd alokacji pamięci!"_cp);
    return false;
  }
  return true;
}

void TZirwantelosMainForm::DestroySessionControls() {
  for (TCleverLabel*& tile : wordTiles) {
    delete tile;
    tile = nullptr;
  }
  for (TShape*& f : tileFrames) {
    delete f;
    f = nullptr;
  }
  delete answerSlot;
  delete slotFrame;
  delete divider;
  delete wordFrame;
  answerSlot = nullptr;
  slotFrame = divider = wordFrame = nullptr;
}

void TZirwantelosMainForm::DestroyControlBar() {
  if (controlBar && TControl::Alive(controlBarToken_)) delete controlBar;
  controlBar = nullptr;
  controlBarToken_.reset();
}

void TZirwantelosMainForm::FormShow() {
  sessionError_.clear();
  failing_ = false;
  userBreak = false;
  tempo = 1;
  endDueAt_ = 0;
  if (materialUnusable_) {
    CloseSession();
    return;
  }
  inSession_ = true;
  Guarded([this] {
    if (!CreateSessionControls()) {
      CloseSession();
      return;
    }
    shownAt = trv::Monotonic();
    DestroyControlBar();
    controlBar = new ControlPanel(Owner(), scenario_.Archive().Path());
    controlBar->SetName("controlBar");
    controlBar->SetParent(this);
    controlBarToken_ = controlBar->LifeToken();
    scenario_.PropertiesFromForm();
    scenario_.StartSession();
    PCenter->Show();
    if (WindowState() == wsMaximized)
      FormResize();
    else
      SetWindowState(wsMaximized);
    startLevel = Settings().m_iPoziom + 1;
    keysBlocked = false;
    BuildControlBar();
    tempo = ValidTempo(Settings().m_iTempo);
    Settings().m_iTempo = tempo;
    picture->Free();
    LSecQuestion->Hide();
    readyButton->Hide();
    for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, false);
    PCenter->Hide();
    PlaceMessage();
    infoLabel->SetCaption("Proszę wybrać właściwą nazwę."_cp);
    if (Settings().m_bInfSluchowa) Play("Proszę wybrać właściwą nazwę.wav"_cp);
    Task().countdown = Wait(5);
    Task().state = kRestart;
    TimerSec->SetEnabled(true);
    if (Settings().m_bEkran) {
      savedScreenCursor_ = Screen->Cursor();
      Screen->SetCursor(crNone);
      pointerHidden_ = true;
    }
  });
}

void TZirwantelosMainForm::BuildControlBar() {
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  controlBar->SetBounds(0, ch - ch / 8, cw, ch / 8);
  controlBar->Hide();
  controlBar->SetInfoMode(Settings().m_iInfoPanel);
  const bool clock = scenario_.settingsPanel
                         ? scenario_.settingsPanel->IsChecked(trv::CSettingsLink::Check::CzasReakcji)
                         : Settings().m_iCzasReakcji != kNoLimit;
  controlBar->Build(10, false, clock, clock ? 40 : 30, true, true);
  controlBar->SetControlsCursor(Cursor());
  controlBar->SetInfoText(1, "Ombrelina, czyt.");
  controlBar->SetCaptionColors(kRed);
  controlBar->SetButtonsColor(clWhite);
  controlBar->SetBorderWidth(3);
  controlBar->SetOnClick(beTak, [this](TObject*) { Guarded([this] { PTakClick(); }); });
  controlBar->SetOnClick(beNie, [this](TObject*) { Guarded([this] { PNieClick(); }); });
  controlBar->SetOnClick(beGotowe, [this](TObject*) { Guarded([this] { PGotoweClick(); }); });
  controlBar->ShowFeedback(kFbNone);
  controlBar->Show();
}

void TZirwantelosMainForm::FormClose() {
  StopTimers();
  if (summaryPanel) summaryPanel->Hide();
  if (pointerHidden_) {
    Screen->SetCursor(savedScreenCursor_);
    pointerHidden_ = false;
  }
  try {
    // The session line carries the figures as aggregated at this moment; the record for the
    // host is aggregated once more, which adds no task but renews the pause time and the
    // settings snapshot. The working time of both ends where the session ended, which is earlier
    // than now only when a dialog left open kept the window from closing.
    const trv::TDateTime end = endDueAt_ != 0 ? endDueAt_ : trv::Monotonic();
    scenario_.CloseLevel();
    scenario_.FinishSession(end);
    TRN_RESULTS& results = scenario_.sessionResults;
    const int percent = results.Total >= 3 ? 99 : 0;
    WriteLog(kLogName, "Zamknięcie: "_cp + "Ekranow=" + std::to_string(results.Total) + ";" +
                           "CzasPracy=" + trv::FormatLongTime(results.WorkTime) + ";" + "Percent=" +
                           std::to_string(percent) + ";" + "UsrBreak=" + (userBreak ? "1" : "0") + ";" +
                           "Props=" + TrnText(results.Props) + "Script=" + TrnText(results.Script) + ";");

    scenario_.CloseLevel();
    scenario_.FinishSession(end);
    results.Percent = percent;
    results.UsrBreak = userBreak;
    WriteLog(kLogName, "Ustawienia: LevelStart=" + std::to_string(results.LevelStart) + ";" +
                           "LevelStop=" + std::to_string(results.LevelStop) + ";" +
                           "Correct=" + std::to_string(results.Correct) + ";" +
                           "Incorrect=" + std::to_string(results.Incorrect) + ";" +
                           "Total=" + std::to_string(results.Total) + ";" +
                           "TimeExp=" + std::to_string(results.TimeExp) + ";");
    if (callback_) callback_(results);
    scenario_.ResetSessionResults();
  } catch (const std::exception& error) {
    if (sessionError_.empty()) sessionError_ = error.what();
  } catch (...) {
    if (sessionError_.empty()) sessionError_ = "?";
  }
  DestroySessionControls();
  inSession_ = false;
}

void TZirwantelosMainForm::Guarded(const std::function<void()>& fn) {
  if (CloseDue()) return;
  try {
    fn();
  } catch (const std::exception& error) {
    FailSession(error.what());
  } catch (...) {
    FailSession("");
  }
}

void TZirwantelosMainForm::FailSession(const std::string& message) {
  if (failing_) return;
  failing_ = true;
  sessionError_ = message.empty() ? "?" : message;
  WriteLog(kLogName, "Błąd w trakcie treningu: "_cp + sessionError_);
  if (inSession_)
    CloseSession();
  else
    StopTimers();
}

void TZirwantelosMainForm::StopTimers() {
  TimerSec->SetEnabled(false);
  TimerTics->SetEnabled(false);
  TimerOpoznienie->SetEnabled(false);
}

void TZirwantelosMainForm::CloseSession() {
  StopTimers();
  if (endDueAt_ == 0) endDueAt_ = trv::Monotonic();
  Close();
}

void TZirwantelosMainForm::Play(const std::string& name) {
  scenario_.Archive().Play(name, trv::sound::kAsync, false);
}

trv::TDateTime TZirwantelosMainForm::SessionTime() const {
  return trv::Monotonic() - scenario_.sessionClock - scenario_.pauseTotal;
}

trv::TDateTime TZirwantelosMainForm::TrainingTime() { return SecondsToTime(Settings().m_iCzasTreningu * 60); }

void TZirwantelosMainForm::PlaceMessage() {
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  infoLabel->Font().SetSize(std::min(cw / 32, ch / 24));
  const int parentHeight = Parent() ? Parent()->Height() : 0;
  infoLabel->SetTop(std::max({Height() / 3, ch / 3, parentHeight / 3}));
}

// ---- The task states ----

void TZirwantelosMainForm::TimerSecTimer() {
  CThisCwiczenie& t = Task();
  const trv::TDateTime second = SecondsToTime(1);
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
    PCenter->Hide();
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
      ShowInfo("", 0);
      break;
    case kCorrecting:
      BackToAnswering();
      break;
    case kRestart:
      t.state = kAnswering;
      PCenter->Show();
      NextTask();
      break;
    case kEnding:
      t.state = kAnswering;
      CloseSession();
      break;
    case kLevelMessage:
      t.state = kAnswering;
      PCenter->Show();
      RecordTask();
      NextTask();
      break;
    default:
      break;
  }
}

void TZirwantelosMainForm::AnsweringTick() {
  CThisCwiczenie& t = Task();
  const CThisProperties& s = Settings();
  const trv::TDateTime now = trv::Monotonic();
  const trv::TDateTime training = TrainingTime();
  if (SessionTime() <= training) {
    const int limit = s.m_iCzasReakcji * 60;
    const trv::TDateTime deadline = t.startTime + SecondsToTime(limit) + t.excludedTime;
    const int used = SecondsOf(now - t.startTime - t.excludedTime);
    controlBar->SetClockFraction(static_cast<float>(1.0 - static_cast<double>(used) / limit));
    // Times on the virtual clock are whole milliseconds; half of one absorbs the rounding of
    // the summed seconds.
    if (deadline < now - trv::kOneMillisecond / 2) {
      t.timeExceeded = 1;
      EnterTimeOver();
    }
  }
  // The bar's clocks leave out the whole session's pause time, so they stand still during a
  // pause and go on where they stopped.
  const trv::TDateTime worked = now - shownAt - scenario_.pauseTotal;
  const trv::TDateTime cap = std::min(training, SecondsToTime(3600));
  controlBar->SetInfoText(2, trv::FormatLongTime(worked));
  controlBar->SetInfoText(3, trv::FormatLongTime(std::max(0.0, cap - worked)));
  const std::string level = std::to_string(s.m_iPoziom + 1);
  const CBaseScenario::AnswerCounts counts = scenario_.CountAnswers();
  controlBar->SetInfoText(4, level);
  controlBar->SetInfoText(5, std::to_string(counts.right));
  controlBar->SetInfoText(6, std::to_string(counts.wrong));
  controlBar->SetInfoText(7, level);
}

void TZirwantelosMainForm::EnterTimeOver() {
  Task().state = kTimeOver;
  Task().countdown = 2;
  for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, false);
  controlBar->HideClock();
  infoLabel->SetCaption("");
}

void TZirwantelosMainForm::TimeOverTick() {
  CThisCwiczenie& t = Task();
  if (Settings().m_bInfSluchowa && t.countdown == 2) Play("minął czas.wav"_cp);
  t.AddExcludedTime(SecondsToTime(1));
  if (--t.countdown >= 0) {
    if (Settings().m_bInfWzrokowa) controlBar->ShowFeedback(kFbTimeOver);
    PlaceMessage();
    return;
  }
  PCenter->Show();
  ShowRightAnswer(5);
  if (Settings().m_bInfWzrokowa) controlBar->ShowFeedback(kFbRightAnswer);
  if (Settings().m_bInfSluchowa) Play("prawidłowe wykonanie.wav"_cp);
}

void TZirwantelosMainForm::Confirm() {
  if (Task().Selected() != 0) return;
  slotFrame->Hide();
  Task().state = kConfirmed;
  Task().countdown = Wait(1);
  readyButton->Hide();
  for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, false);
}

void TZirwantelosMainForm::Judge() {
  CThisCwiczenie& t = Task();
  t.correct = answerSlot->Caption() == t.expectedText;
  givenWord = SlotHoldsWord() ? Trim(answerSlot->Linked()->Caption()) : "";
  t.state = kJudged;
  t.countdown = Wait(5);
  if (Settings().m_bInfWzrokowa) controlBar->ShowFeedback(t.correct ? kFbRight : kFbWrong);
  slotFrame->Pen().SetColor(t.correct ? kGreen : kRed);
  slotFrame->Show();
  if (Settings().m_bInfSluchowa) Play(t.correct ? "_ping_dobrze.wav" : "_ping_zle.wav");
}

void TZirwantelosMainForm::LeaveJudgement() {
  CThisCwiczenie& t = Task();
  const CThisProperties& s = Settings();
  if (t.correct) {
    ShowInfo("", 0);
  } else if (t.correctionsUsed < s.m_iLiczbaPoprawek) {
    ++t.correctionsUsed;
    t.state = kCorrecting;
    t.countdown = Wait(5);
    if (s.m_bInfSluchowa) Play("proszę poprawić.wav"_cp);
    if (s.m_bInfWzrokowa) controlBar->ShowFeedback(kFbCorrect);
    controlBar->SetClockFraction(1);
  } else {
    ++t.correctionsUsed;
    ShowRightAnswer(6);
    if (s.m_bInfWzrokowa) controlBar->ShowFeedback(kFbRightAnswer);
    if (s.m_bInfSluchowa) Play("prawidłowe wykonanie.wav"_cp);
  }
}

void TZirwantelosMainForm::BackToAnswering() {
  CThisCwiczenie& t = Task();
  controlBar->SetClockFraction(1);
  t.startTime = trv::Monotonic() - t.excludedTime;
  t.state = kAnswering;
  slotFrame->Pen().SetColor(kHighlight);
  slotFrame->Show();
  TakeBack();
  wordFrame->Hide();
  PCenter->Show();
  controlBar->RestoreControls(true);
}

void TZirwantelosMainForm::EndOfMessage() {
  CThisCwiczenie& t = Task();
  if (SessionTime() > TrainingTime()) {
    PlaceMessage();
    infoLabel->SetCaption("MINĄŁ CZAS TRENINGU"_cp);
    controlBar->ShowFeedback(kFbNone);
    t.countdown = Wait(7);
    t.state = kEnding;
    keysBlocked = true;
    return;
  }
  t.state = kAnswering;
  PCenter->Show();
  const char mark = scenario_.levelMark;
  if (Settings().m_bInfZmianyPoziomu && mark != CBaseScenario::kMarkNone) {
    PCenter->Hide();
    t.countdown = Wait(7);
    t.state = kLevelMessage;
    PlaceMessage();
    if (mark == CBaseScenario::kMarkStay)
      infoLabel->SetCaption("Proszę poćwiczyć podobne zadania."_cp);
    else if (mark == CBaseScenario::kMarkUp)
      infoLabel->SetCaption("Następne zadania będą trudniejsze."_cp);
    else if (mark == CBaseScenario::kMarkDown)
      infoLabel->SetCaption("Następne zadania będą łatwiejsze."_cp);
    scenario_.levelMark = CBaseScenario::kMarkNone;
    return;
  }
  RecordTask();
  NextTask();
}

void TZirwantelosMainForm::ShowInfo(const std::string& text, int ticks) {
  PCenter->Hide();
  wordFrame->Hide();
  infoLabel->SetCaption(text);
  controlBar->ShowFeedback(kFbNone);
  Task().state = kMessage;
  Task().countdown = Wait(ticks);
}

void TZirwantelosMainForm::RecordTask() {
  CThisCwiczenie& t = Task();
  CWyniki record;
  record.pauseCount = t.pauseCount;
  record.corrections = std::min(t.correctionsUsed, Settings().m_iLiczbaPoprawek);
  record.excludedTime = t.excludedTime;
  record.reactionTime = trv::Monotonic() - t.startTime - t.excludedTime;
  if (record.reactionTime <= 0 || SecondsOf(record.reactionTime) <= 0) record.reactionTime = SecondsToTime(1);
  record.correct = t.correct;
  record.timeExceeded = t.timeExceeded;
  record.level = Settings().m_iPoziom + 1;
  scenario_.AddTaskRecord(record);
  scenario_.LogTask(record, givenWord, answerWay);
}

void TZirwantelosMainForm::EndTraining(const std::string& text) {
  PlaceMessage();
  ShowInfo(text, 7);
  Task().countdown = Wait(7);
  Task().state = kEnding;
  TimerTics->SetEnabled(false);
}

void TZirwantelosMainForm::TogglePause() {
  CThisCwiczenie& t = Task();
  if (t.state == kAnswering) {
    TRN_RESULTS snapshot = scenario_.SummariseTasks();
    snapshot.LevelStart = startLevel;
    summaryPanel->ShowSummary(snapshot, SecondsToTime(std::min(Settings().m_iCzasTreningu, 60) * 60));
    summaryPanel->BringToFront();
    ++t.pauseCount;
    t.savedState = kAnswering;
    t.savedCountdown = t.countdown;
    t.state = kPaused;
    t.SetSavedInfoText(infoLabel->Caption());
    PCenter->Hide();
    PlaceMessage();
    infoLabel->SetCaption("PAUZA");
    controlBar->ShowFeedback(kFbNone);
  } else if (t.state == kPaused) {
    summaryPanel->Hide();
    t.state = t.savedState;
    t.countdown = t.savedCountdown;
    infoLabel->SetCaption(t.savedInfoText);
    PCenter->Show();
    controlBar->RestoreControls(false);
  }
}

void TZirwantelosMainForm::EndByUser() {
  userBreak = true;
  summaryPanel->Hide();
  TimerTics->SetEnabled(false);
  if (Task().state == kEnding) {
    CloseSession();
    return;
  }
  controlBar->ShowFeedback(kFbNone);
  EndTraining("KONIEC TRENINGU");
}

// ---- Presenting a task ----

bool TZirwantelosMainForm::NextTask() {
  const CThisProperties& s = Settings();
  PCenter->Hide();
  picture->Free();
  LSecQuestion->Hide();
  readyButton->Hide();
  for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, false);
  if (s.m_iCzasReakcji == kNoLimit)
    controlBar->HideClock();
  else
    controlBar->ShowClock();
  controlBar->SetClockFraction(1);
  userBreak = false;
  givenWord.clear();
  answerWay = trv::AnswerWay::kNone;

  if (!scenario_.DrawTask()) {
    EndTraining("KONIEC TRENINGU");
    return false;
  }
  CThisCwiczenie& t = Task();
  const std::string& answer = t.Name();
  LQuestion->SetCaption(t.Question());

  dotsPattern = DotsPattern(answer);
  answerSlot->Link(nullptr);
  const std::string full = t.TextBefore() + "  " + answer + "  " + t.TextAfter();
  answerSlot->SetFullText(full);
  const std::string trimmed = Trim(full);
  const std::size_t gap = trimmed.find("  ");
  const std::string head = gap == std::string::npos ? "" : trimmed.substr(0, gap);
  std::string pattern;
  if (!Trim(answer).empty() && head.find(Trim(answer)) != std::string::npos) {
    pattern = " " + head + "  " + dotsPattern + "  ";
  } else {
    pattern = full;
    const std::size_t at = trv::Cp1250Lower(full).find(trv::Cp1250Lower(answer));
    if (at != std::string::npos && !answer.empty()) pattern.replace(at, answer.size(), dotsPattern);
  }
  answerSlot->SetPattern(pattern);
  answerSlot->SetCaption(pattern);
  t.expectedText = full;

  for (int k = 0; k <= 4; ++k) {
    FrameOf(k)->Pen().SetColor(kHighlight);
    FrameOf(k)->Hide();
  }
  tileFrames[0]->Show();
  t.SetSelected(1);
  LInitDescr->Hide();
  LBackDescr->Hide();
  divider->Show();
  answerSlot->Show();
  for (int i = 0; i < 4; ++i) {
    wordTiles[i]->SetCaption(t.Word(i));
    wordTiles[i]->SetFrameState(0);
    wordTiles[i]->Show();
  }
  ApplyTaskLayout();

  const CCwZirwantelos& item = t.item;
  RESDATFILE& archive = scenario_.Archive();
  picture->LoadJpgFromResDat(archive.Find(item.m_sPicture) >= 0 ? item.m_sPicture : item.m_sPicture2,
                             archive);

  readyButton->Hide();
  for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, true);
  controlBar->RestoreControls(true);
  PCenter->Show();
  TimerSec->SetEnabled(true);
  return true;
}

void TZirwantelosMainForm::ApplyTaskLayout() {
  const int w = Width();
  const int h = Height();
  const CDisplayPositions positions(w, Font().Size());
  picture->setPenWidth(4);
  const CDisplayPositions::Square first = positions.FirstPicture(h);
  picture->setWidth(first.side);
  picture->setTop(first.top);
  picture->setLeft(first.left);
  LQuestion->SetBounds(picture->getLeft(), positions.QuestionTop(h, LQuestion->Height()), picture->getWidth(),
                       LQuestion->Height());
  const CDisplayPositions::Square place = positions.Picture(h, divider->Left());
  picture->setWidth(place.side);
  picture->setTop(place.top);
  picture->setLeft(place.left);
  LQuestion->SetBounds(picture->getLeft(), LQuestion->Top(), picture->getWidth(), LQuestion->Height());

  const CDisplayPositions::Span slotFrameSpan = positions.SlotFrame(divider->Left());
  slotFrame->SetBounds(slotFrameSpan.left, slotFrame->Top(), slotFrameSpan.width, slotFrame->Height());
  const CDisplayPositions::Span slotSpan = positions.Slot(divider->Left());
  answerSlot->SetBounds(slotSpan.left, answerSlot->Top(), slotSpan.width, answerSlot->Height());
  const CDisplayPositions::Span frameSpan = positions.TileFrame(divider->Left());
  const CDisplayPositions::Span tileSpan = positions.Tile(divider->Left());
  TShape* shapes[] = {Shape101, Shape102, Shape103, Shape104};
  for (int i = 0; i < 4; ++i) {
    tileFrames[i]->SetBounds(frameSpan.left, tileFrames[i]->Top(), frameSpan.width, tileFrames[i]->Height());
    wordTiles[i]->SetBounds(tileSpan.left, wordTiles[i]->Top(), tileSpan.width, wordTiles[i]->Height());
    shapes[i]->SetBounds(tileSpan.left, shapes[i]->Top(), tileSpan.width, shapes[i]->Height());
  }
}

void TZirwantelosMainForm::FormResize() {
  if (!Visible() || !slotFrame) return;
  if (materialUnusable_) {
    CloseSession();
    return;
  }
  const int w = Width();
  const int h = Height();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  const int u = h / 12;
  const int state = Task().state;
  // Pause and demonstration keep their task on screen: remember what shows.
  const bool keepTask = state == kPaused || state == kDemonstration;
  std::array<bool, 10> shown{};
  TControl* kept[] = {answerSlot,   slotFrame,     wordTiles[0],  wordTiles[1],  wordTiles[2],
                      wordTiles[3], tileFrames[0], tileFrames[1], tileFrames[2], tileFrames[3]};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = kept[i]->Visible();

  PCenter->SetBounds(PCenter->Left(), PCenter->Top(), w, h);
  readyButton->Fit();
  if (controlBar) controlBar->SetBounds(controlBar->Left(), ch - ch / 8, cw, ch / 8);
  infoLabel->FitBand();
  picture->resize();
  Font().SetSize(readyButton->CaptionFontSize() + 4);

  answerSlot->SetBounds(answerSlot->Left(), static_cast<int>(0.7 * h), answerSlot->Width(), u);
  answerSlot->Hide();
  slotFrame->SetBounds(slotFrame->Left(), static_cast<int>(0.7 * h - 7), slotFrame->Width(), u + 14);
  slotFrame->Pen().SetColor(kHighlight);
  slotFrame->Pen().SetWidth(7);
  slotFrame->SendToBack();
  slotFrame->Hide();
  divider->SetBounds(static_cast<int>(0.65 * w), 0, 4, h);
  const int p = picture->getTop();
  TShape* shapes[] = {Shape101, Shape102, Shape103, Shape104};
  for (int i = 0; i < 4; ++i) {
    const double d = (i + 1) * 1.45 * u;
    wordTiles[i]->SetBounds(divider->Left() + 10, static_cast<int>(p + d + 7), w / 4, u);
    wordTiles[i]->Hide();
    tileFrames[i]->SetBounds(divider->Left() + 10, static_cast<int>(p + d), w / 4, u + 14);
    tileFrames[i]->Pen().SetColor(kHighlight);
    tileFrames[i]->Pen().SetWidth(7);
    tileFrames[i]->SendToBack();
    tileFrames[i]->Hide();
    shapes[i]->SetBounds(wordTiles[i]->Left(), wordTiles[i]->Top(), wordTiles[i]->Width(),
                         wordTiles[i]->Height());
    shapes[i]->Brush().SetColor(PCenter->Color());
    shapes[i]->Pen().SetColor(PCenter->Color());
  }
  LQuestion->SetTop(5);

  switch (state) {
    case kAnswering:
    case kJudged:
    case kMessage:
    case kConfirmed:
    case kAnswerShown:
    case kTimeOver:
    case kCorrecting:
    case kLevelMessage:
      Task().state = kRestart;
      break;
    default:
      break;
  }
  // The pause and the ending keep their message where messages show, a third down.
  if (state == kPaused || state == kEnding) PlaceMessage();
  if (keepTask) {
    ApplyTaskLayout();
    for (std::size_t i = 0; i < shown.size(); ++i) kept[i]->SetVisible(shown[i]);
  }
}

// ---- Answering ----

TShape* TZirwantelosMainForm::FrameOf(int item) const { return item == 0 ? slotFrame : tileFrames[item - 1]; }

bool TZirwantelosMainForm::Present(int item) const {
  return item == 0 ? answerSlot->Visible() : wordTiles[item - 1]->Visible();
}

bool TZirwantelosMainForm::SlotHoldsWord() const { return answerSlot->Linked() != nullptr; }

int TZirwantelosMainForm::HighlightedTile() const {
  for (int k = 1; k <= 4; ++k)
    if (tileFrames[k - 1]->Visible()) return k;
  return 0;
}

void TZirwantelosMainForm::MoveTileIntoSlot(int k) {
  tileFrames[k - 1]->Hide();
  wordTiles[k - 1]->Hide();
  const std::string pattern = ReplaceAll(answerSlot->Caption(), dotsPattern, "...");
  answerSlot->SetPattern(pattern);
  answerSlot->SetCaption(pattern);
  answerSlot->Link(wordTiles[k - 1]);
}

void TZirwantelosMainForm::InsertWord() {
  if (slotFrame->Visible()) return;
  const int k = HighlightedTile();
  if (k == 0 || SlotHoldsWord()) return;
  MoveTileIntoSlot(k);
  slotFrame->Show();
  Task().SetSelected(0);
}

void TZirwantelosMainForm::TakeBack() {
  if (!slotFrame->Visible() || !SlotHoldsWord()) return;
  for (int k = 1; k <= 4; ++k) {
    if (wordTiles[k - 1]->Visible()) continue;
    tileFrames[k - 1]->Show();
    Task().SetSelected(k);
  }
  slotFrame->Hide();
  TControl* linked = answerSlot->Linked();
  answerSlot->Link(nullptr);
  answerSlot->SetCaption(answerSlot->Pattern());
  const std::string pattern = ReplaceAll(answerSlot->Caption(), "...", dotsPattern);
  answerSlot->SetPattern(pattern);
  answerSlot->SetCaption(pattern);
  for (TCleverLabel* tile : wordTiles) {
    if (tile != linked) continue;
    tile->SetFrameState(0);
    tile->Show();
    tile->Repaint();
  }
}

void TZirwantelosMainForm::MoveHighlight(int from, int to) {
  if (from >= 0) FrameOf(from)->Hide();
  FrameOf(to)->Show();
  Task().SetSelected(to);
}

void TZirwantelosMainForm::HighlightNext() {
  const int s = SlotHoldsWord() ? 0 : 1;
  int h = -1;
  for (int i = s; i <= 4; ++i)
    if (FrameOf(i)->Visible()) h = i;
  if (h < 0) return;
  for (int j = h + 1; j <= 4; ++j)
    if (Present(j)) return MoveHighlight(h, j);
  for (int j = s; j < h; ++j)
    if (Present(j)) return MoveHighlight(h, j);
}

void TZirwantelosMainForm::HighlightPrevious() {
  const int s = SlotHoldsWord() ? 0 : 1;
  int h = -1;
  for (int i = s; i <= 4; ++i)
    if (FrameOf(i)->Visible()) h = i;
  if (h < 0) return;
  for (int j = h - 1; j >= s; --j)
    if (Present(j)) return MoveHighlight(h, j);
  for (int j = 4; j > h; --j)
    if (Present(j)) return MoveHighlight(h, j);
}

void TZirwantelosMainForm::ShowRightAnswer(int wait) {
  CThisCwiczenie& t = Task();
  t.state = kAnswerShown;
  t.countdown = Wait(wait);
  for (int i = 0; i < 4; ++i) {
    wordTiles[i]->Hide();
    tileFrames[i]->Hide();
  }
  readyButton->Hide();
  divider->Hide();
  wordTiles[0]->SetCaption(t.Name());
  std::string pattern = answerSlot->Pattern();
  if (!SlotHoldsWord()) {
    pattern = ReplaceAll(answerSlot->Caption(), dotsPattern, "...");
    answerSlot->SetPattern(pattern);
  }
  answerSlot->SetCaption(pattern);
  answerSlot->Link(wordTiles[0]);
  slotFrame->Pen().SetColor(kGreen);
  slotFrame->Show();
  wordFrame->Hide();
  for (const char* b : {"PTak", "PNie", "PGotowe"}) controlBar->SetButtonVisible(b, false);
  controlBar->ShowFeedback(kFbNone);
}

// The bar's buttons and the hidden ready button answer only while a task awaits its answer, so
// a task on screen in any other state (the demonstration's included) is never confirmed twice.
void TZirwantelosMainForm::PTakClick() {
  if (Task().state == kAnswering) InsertWord();
}

void TZirwantelosMainForm::PNieClick() {
  if (Task().state == kAnswering) TakeBack();
}

void TZirwantelosMainForm::PGotoweClick() {
  if (Task().state != kAnswering || !Settings().m_bMysz) return;
  if (answerWay != trv::AnswerWay::kDemonstration) answerWay = trv::AnswerWay::kMouse;
  Confirm();
}

void TZirwantelosMainForm::PWordClick(int k) {
  if (Task().state != kAnswering || !Settings().m_bMysz) return;
  if (!wordTiles[k - 1]->Visible() || tileFrames[k - 1]->Visible()) return;
  for (int i = 0; i <= 4; ++i) FrameOf(i)->Hide();
  tileFrames[k - 1]->Show();
  Task().SetSelected(k);
}

void TZirwantelosMainForm::PSentenceClick() {
  if (Task().state != kAnswering || !Settings().m_bMysz) return;
  const int k = HighlightedTile();
  if (k == 0) return;
  if (SlotHoldsWord()) {
    tileFrames[k - 1]->Hide();
  } else {
    MoveTileIntoSlot(k);
  }
  slotFrame->Show();
  Task().SetSelected(0);
}

void TZirwantelosMainForm::CofnijElement() {
  if (Task().state == kAnswering && Settings().m_bMysz) TakeBack();
}

// ---- Keys ----

void TZirwantelosMainForm::Navigate(bool forward) {
  if (TimerOpoznienie->Enabled()) return;
  TimerOpoznienie->SetEnabled(true);
  if (forward)
    HighlightNext();
  else
    HighlightPrevious();
}

void TZirwantelosMainForm::FormKeyDown(unsigned short& key, TShiftState shift) {
  CThisCwiczenie& t = Task();
  if (t.state == kPaused && key != VK_ESCAPE && key != VK_PAUSE) return;
  if (key == VK_ESCAPE) {
    EndByUser();
    return;
  }
  if (keysBlocked) return;
  if (t.state == kDemonstration) {
    if (key == VK_RETURN || key == VK_SPACE) {
      t.state = kAnswering;
      TimerTics->SetEnabled(false);
      // The patient's answering time starts now, not when the demonstration drew the task.
      t.startTime = trv::Monotonic() - t.excludedTime;
      controlBar->SetClockFraction(1);
    }
    return;
  }
  if ((t.state == kAnswering || t.state == kPaused) && key == VK_PAUSE) {
    TogglePause();
    return;
  }
  if (t.state != kAnswering || !Settings().m_bKlawiatura) return;
  switch (key) {
    case VK_UP:
      Navigate(false);
      break;
    case VK_DOWN:
    case VK_SPACE:
      Navigate(true);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (!TimerOpoznienie->Enabled()) TimerOpoznienie->SetEnabled(true);
      break;
    case VK_RETURN:
      if (answerWay != trv::AnswerWay::kDemonstration) answerWay = trv::AnswerWay::kKeyboard;
      Confirm();
      break;
    case VK_INSERT:
    case VK_NUMPAD0:
      InsertWord();
      break;
    case VK_DELETE:
    case VK_BACK:
    case 'N':
      TakeBack();
      break;
    case VK_MULTIPLY: {
      tempo = ValidTempo(AskTempo(this, tempo));
      Settings().m_iTempo = tempo;
      break;
    }
    case VK_ADD:
      NextTask();
      break;
    case VK_F11:
      if (shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt)) StartDemonstration();
      break;
    default:
      break;
  }
}

void TZirwantelosMainForm::FormKeyUp(unsigned short& key, TShiftState) {
  if (key == VK_TAB && !keysBlocked && Task().state == kAnswering && Settings().m_bKlawiatura) Navigate(true);
}

void TZirwantelosMainForm::TimerOpoznienieTimer() { TimerOpoznienie->SetEnabled(false); }

// ---- Demonstration ----

void TZirwantelosMainForm::StartDemonstration() {
  TimerTics->SetInterval(500);
  TimerTics->SetEnabled(true);
  demoStep = 11;
  Task().state = kDemonstration;
}

void TZirwantelosMainForm::TimerTicsTimer() {
  controlBar->SetClockFraction(1 - demoFraction);
  demoFraction += 0.2f;
  const std::string level = std::to_string(Settings().m_iPoziom + 1);
  controlBar->SetInfoText(4, level);
  controlBar->SetInfoText(7, level);
  CThisCwiczenie& t = Task();
  switch (demoStep) {
    case 0:
      TimerTics->SetEnabled(false);
      t.state = kAnswering;
      break;
    case 11: {
      demoStep = 21;
      // A group used up during the demonstration starts afresh: the demonstration never moves
      // the patient's level.
      scenario_.SetLevelRuleSuspended(true);
      const bool drawn = NextTask();
      scenario_.SetLevelRuleSuspended(false);
      if (!drawn) return;
      answerWay = trv::AnswerWay::kDemonstration;
      t.state = kDemonstration;
      TimerTics->SetInterval(700 / tempo);
      break;
    }
    case 21: {
      HighlightNext();
      const int selected = t.Selected();
      const TControl* box = selected == 0 ? static_cast<TControl*>(answerSlot) : wordTiles[selected - 1];
      if (Trim(box->Caption()) == Trim(t.Name())) demoStep = 31;
      break;
    }
    case 31:
      InsertWord();
      if (answerSlot->Caption() == t.expectedText) {
        demoStep = 11;
        TimerTics->SetInterval(1600 / tempo);
        demoFraction = 0;
      }
      break;
    default:
      break;
  }
}
