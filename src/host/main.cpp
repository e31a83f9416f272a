// trv-host: the stand-in for the training program's host. It loads the module, prints its
// description, hands it this program's application and screen objects, shows the settings
// dialog, runs sessions and writes each session's results as one JSON line. HostOptions.h gives
// the command line.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/AnswersFile.h"
#include "host/ArchiveChoice.h"
#include "host/DataFolder.h"
#include "host/FindControl.h"
#include "host/HostApplication.h"
#include "host/HostOptions.h"
#include "host/ModuleLibrary.h"
#include "host/PanelSettings.h"
#include "host/PictureJudge.h"
#include "host/RecordFile.h"
#include "host/RememberedSettings.h"
#include "host/ResultsBox.h"
#include "host/ResultsJson.h"
#include "host/RobotPatient.h"
#include "host/Screenshots.h"
#include "host/SessionHistory.h"
#include "host/StartFailure.h"
#include "host/StopSignals.h"
#include "host/TaskView.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/InstallPaths.h"
#include "platform/SystemError.h"
#include "report/ReportRun.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/MessageBoxes.h"
#include "ui/Offscreen.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/Timer.h"
#include "ui/VirtualKeys.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr int kBeatMs = 500;
constexpr int kFirstBeatMs = 250;         // beats fall between the window's one-second ticks
constexpr int kWatchMs = 250;             // how often screenshots look for a change without a robot
constexpr int kStuckBeats = 5 * 60 * 2;   // no task shown for 5 minutes
constexpr int kStuckCloseBeats = 60 * 2;  // and still open a minute after Esc
constexpr int kStopCheckMs = 100;         // how often the real clock's loop looks for a stop signal

void Say(const std::string& text) {
  std::fprintf(stderr, "trv-host: %s\n", text.c_str());
  std::fflush(stderr);
}

// The reason and where to read more: the whole help would scroll the reason out of view.
int UsageError(const std::string& why) {
  Say(why);
  Say("opis wszystkich opcji: trv-host --help");
  return kUsage;
}

// The results sink: the callback has no context of its own. Records go to the results file
// when one is given, else to standard output; a record that cannot be written there goes to
// standard output after the reason, and the run ends with status 1.
trv::RecordFile resultsFile;
bool resultsLost = false;
std::string historyPath;     // empty: no history kept
bool historyFailed = false;  // the last session's record did not reach the history
TRN_RESULTS lastResults{};
std::string lastSettings;  // lastResults' Props, UTF-8
int resultsReceived = 0;

bool WriteStandardOutput(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

void ReceiveResults(TRN_RESULTS& results) {
  const std::string line = trv::ResultsJson(results) + "\n";
  std::string error;
  if (resultsFile.IsOpen() && !resultsFile.Append(line, &error)) {
    Say(error + "; rekord trafia na standardowe wyjście");
    resultsLost = true;
    if (!WriteStandardOutput(line)) Say("nie można zapisać rekordu także na standardowe wyjście");
  } else if (!resultsFile.IsOpen() && !WriteStandardOutput(line)) {
    Say("nie można zapisać rekordu wyników na standardowe wyjście: " + trv::SystemErrorText(errno));
    resultsLost = true;
  }
  historyFailed = !historyPath.empty() && !trv::AddToHistory(historyPath, line, &error);
  if (historyFailed) Say(error + "; tej sesji brak w historii");
  lastResults = results;
  lastSettings = trv::Cp1250ToUtf8(TrnText(results.Props));
  lastResults.Script = lastResults.Props = 0;  // the texts live only during the call
  ++resultsReceived;
}

TCustomForm* AsForm(void* form) { return static_cast<TCustomForm*>(form); }

// The settings dialog's Zastosuj button, or null.
TControl* ApplyButton(TCustomForm* dialog) {
  for (int i = 0; i < dialog->ControlCount(); ++i) {
    TControl* c = dialog->Controls(i);
    if (std::strcmp(c->ClassName(), "TButton") == 0 && c->Caption() == "&Zastosuj") return c;
  }
  return nullptr;
}

// Everything that lives while the module is loaded.
class Host {
 public:
  // dataFolder: where the settings are remembered; empty for nowhere.
  Host(const trv::HostOptions& options, trv::HostApplication& app, std::string dataFolder)
      : o_(options), app_(app), dataFolder_(std::move(dataFolder)) {}
  ~Host() { Close(); }

  int Run(std::set<std::string> answers);
  // The stop signal that ended the run, or 0.
  int StopSignal() const;

 private:
  int Prepare();
  void ApplyRememberedSettings();
  bool ApplyChanged(const std::vector<trv::PanelSetting>& settings, std::string* error);
  void RememberSettings();
  // Whether this run reads and writes the remembered settings: a person's sessions do; a robot's
  // run is a script that starts from the defaults and --set, and leaves them alone unless told.
  bool Remembers() const { return !dataFolder_.empty() && (!o_.robot || o_.remembered); }
  int StartFailed(trv::StartFailure failure, const std::string& path, const std::string& why);
  bool ShowSettings();
  int RunSession(int number);
  void OnBeat();
  void OnWatch();
  void RestartBeats();
  void ShowResultsBox();
  void WatchForStop();
  void CheckStop();
  bool Stopping() const { return stopSignal_ != 0; }
  TCustomForm* Window() { return AsForm(module_.ExerForm()); }
  TCustomForm* Dialog() { return AsForm(module_.PropForm()); }
  void Close();

  const trv::HostOptions& o_;
  trv::HostApplication& app_;
  const std::string dataFolder_;
  std::vector<trv::PanelSetting> defaults_;  // the panel as the module made it
  trv::ModuleLibrary module_;
  bool initialised_ = false;
  TWinControl* panel_ = nullptr;
  std::unique_ptr<trv::Screenshots> shots_;
  std::unique_ptr<trv::PictureJudge> judge_;
  std::unique_ptr<trv::RobotPatient> robot_;
  std::unique_ptr<TTimer> beat_;
  std::unique_ptr<TTimer> watch_;
  std::unique_ptr<TTimer> stopCheck_;
  trv::TaskView lastView_;
  trv::TaskViewReader viewReader_;
  int idleBeats_ = 0;
  bool stuck_ = false;
  int stopSignal_ = 0;
  bool stopPressed_ = false;
};

void Host::Close() {
  app_.SetIdleHook({});
  stopCheck_.reset();
  beat_.reset();
  watch_.reset();
  viewReader_.Forget();  // before the module that made its controls goes
  if (initialised_) module_.Finalize();
  initialised_ = false;
  module_.Unload();
}

int Host::Run(std::set<std::string> answers) {
  if (!o_.screenshotsDir.empty()) {
    shots_ = std::make_unique<trv::Screenshots>(o_.screenshotsDir);
    if (!shots_->Ok()) return UsageError("nie można utworzyć folderu zrzutów ekranu " + o_.screenshotsDir);
  }
  WatchForStop();
  if (const int status = Prepare(); status != kOk) return status;

  if (o_.robot) {
    judge_ = std::make_unique<trv::PictureJudge>(trv::ModuleArchivePath());
    trv::RobotPatient::Hooks hooks;
    hooks.press = [this](unsigned short vk) { trv::PressKey(Window(), vk); };
    hooks.level = [this] { return trv::PanelLevel(panel_); };
    hooks.pickByPicture = [this](const std::vector<std::string>& words) {
      return judge_->Pick(trv::ShownPicture(Window()), words, lastView_.slot);
    };
    hooks.progress = [this](const std::string& line) {
      if (!o_.quiet) Say(line);
    };
    hooks.note = [](const std::string& line) { Say("robot: " + line); };
    robot_ = std::make_unique<trv::RobotPatient>(o_.policy, std::move(answers), std::move(hooks));
    beat_ = std::make_unique<TTimer>(nullptr);
    beat_->SetEnabled(false);
    beat_->OnTimer = [this](TObject*) { OnBeat(); };
  } else if (shots_) {
    watch_ = std::make_unique<TTimer>(nullptr);
    watch_->SetInterval(kWatchMs);
    watch_->OnTimer = [this](TObject*) { OnWatch(); };
  }

  const bool dialog = !o_.noSettings;
  const int limit = o_.sessions ? *o_.sessions : (dialog && !o_.robot ? -1 : 1);
  for (int n = 1; limit < 0 || n <= limit; ++n) {
    CheckStop();
    if (Stopping() || (dialog && !ShowSettings()) || Stopping()) break;
    if (const int status = RunSession(n); status != kOk) return status;
  }
  return kOk;
}

int Host::StopSignal() const { return stopSignal_; }

// The stop flag is read on the loop: on the virtual clock whenever the loop is idle (a timer
// there would keep a stalled session going for ever), on the real one by a short timer.
void Host::WatchForStop() {
  if (app_.VirtualTime()) {
    app_.SetIdleHook([this] {
      CheckStop();
      return false;
    });
    return;
  }
  stopCheck_ = std::make_unique<TTimer>(nullptr);
  stopCheck_->SetInterval(kStopCheckMs);
  stopCheck_->OnTimer = [this](TObject*) { CheckStop(); };
}

// A stop ends the session as a second Esc does; the window closes itself, and with it the
// session's modal loop. A window that is still open at the next look is closed outright.
void Host::CheckStop() {
  if (!Stopping()) {
    stopSignal_ = trv::PendingStopSignal();
    if (!Stopping()) return;
    Say(trv::StopSignalName(stopSignal_) + ": sesja kończy się tak jak po Esc, potem trv-host się zamyka");
  }
  if (beat_) beat_->SetEnabled(false);
  TCustomForm* dialog = Dialog();
  if (dialog && dialog->Visible()) dialog->SetModalResult(mrCancel);
  TCustomForm* window = Window();
  if (!window || !window->Visible()) return;
  if (!stopPressed_) {
    stopPressed_ = true;
    trv::PressKey(window, VK_ESCAPE);
    if (window->Visible()) trv::PressKey(window, VK_ESCAPE);
  } else {
    window->Close();
  }
}

int Host::Prepare() {
  // A name without a folder is a file here, not a library for the loader to search for.
  std::string path = o_.modulePath.empty() ? trv::InstalledModulePath() : o_.modulePath;
  if (path.find('/') == std::string::npos) path = "./" + path;
  if (!module_.Load(path)) {
    const bool there = access(path.c_str(), F_OK) == 0;
    return StartFailed(!there                 ? trv::StartFailure::kModuleMissing
                       : module_.NotAModule() ? trv::StartFailure::kNotAModule
                                              : trv::StartFailure::kModuleUnloadable,
                       path, module_.Error());
  }
  SCRIPT_INIT info{};
  module_.ScriptInfo(&info);
  auto field = [](const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); };
  const std::string title = field(info.szTitle, sizeof info.szTitle);
  app_.SetTitle(title);
  if (!o_.quiet)
    Say("moduł " + trv::Cp1250ToUtf8(field(info.szId, sizeof info.szId)) + ": " + trv::Cp1250ToUtf8(title) +
        " (kategoria " + trv::Cp1250ToUtf8(field(info.szCategory, sizeof info.szCategory)) + ")");

  initialised_ = true;
  if (module_.Initialize(Application, Screen) != 0) {
    const std::string archive = trv::ModuleArchivePath();
    return StartFailed(
        access(archive.c_str(), F_OK) == 0 ? trv::StartFailure::kArchiveBroken
                                           : trv::StartFailure::kArchiveMissing,
        archive, "nie można zainicjować modułu: czy jego archiwum " + archive + " istnieje i jest całe?");
  }
  module_.SetCallback(&ReceiveResults);
  panel_ = module_.Panel();
  if (!panel_) return StartFailed(trv::StartFailure::kNoPanel, path, "moduł nie ma panelu ustawień");
  // The panel's hints show as tooltips in the settings dialog.
  if (TCustomForm* dialog = Dialog()) dialog->SetShowHint(true);
  defaults_ = trv::ReadPanelSettings(panel_);
  if (Remembers() && !o_.defaults) ApplyRememberedSettings();
  for (const auto& [name, value] : o_.settings) {
    std::string error;
    if (!trv::ApplyPanelSetting(panel_, name, value, app_, &error))
      return UsageError("--set " + name + "=" + value + ": " + error);
  }
  auto unchecked = [this](const char* name) {
    TControl* box = trv::FindPanelControl(panel_, name);
    return box && std::string(box->ClassName()) == "TCheckBox" && !static_cast<TCheckBox*>(box)->Checked();
  };
  if (o_.robot && unchecked("CkKlawiatura"))
    return UsageError("--robot odpowiada klawiaturą, a ustawienia ją wyłączają; zostaw CkKlawiatura=1");
  if (o_.robot && o_.policy.find('t') != std::string::npos && unchecked("CkCzasReakcji"))
    return UsageError(
        "--robot " + o_.policy +
        ": t czeka, aż minie czas reakcji, a czas reakcji jest wyłączony; dodaj --set CkCzasReakcji=1");
  return kOk;
}

// The settings the last session started with, applied as --set applies its own, before them;
// a value the panel has already is left alone (an edit's check would redo its neighbours). A file
// that cannot be used leaves the module's defaults, put back where it was used in part.
void Host::ApplyRememberedSettings() {
  const std::string path = trv::SettingsFile(dataFolder_);
  std::vector<trv::PanelSetting> remembered;
  std::string why;
  const trv::SettingsRead read = trv::ReadSettingsFile(path, remembered, &why);
  if (read == trv::SettingsRead::kMissing) return;
  if (read == trv::SettingsRead::kRead && ApplyChanged(remembered, &why)) return;
  std::string error;
  if (read == trv::SettingsRead::kRead && !ApplyChanged(defaults_, &error))
    Say("nie można przywrócić ustawienia domyślnego: " + error);
  Say("zapamiętanych ustawień z " + path + " nie użyto (" + why +
      "); ustawienia zaczynają się od domyślnych");
  Application->MessageBox(trv::Utf8ToCp1250("Zapamiętanych ustawień nie użyto, bo plik jest uszkodzony:\n" +
                                            path + "\n\nUstawienia zaczynają się od domyślnych."),
                          "Uwaga"_cp, MB_OK | MB_ICONWARNING);
}

// Sets each control whose value differs from the one given, in order; false at the first the
// panel refuses, with *error saying why.
bool Host::ApplyChanged(const std::vector<trv::PanelSetting>& settings, std::string* error) {
  for (const auto& [name, value] : settings) {
    if (trv::PanelSettingValue(panel_, name) == value) continue;
    if (!trv::ApplyPanelSetting(panel_, name, value, app_, error)) {
      if (error->size() > 200) *error = error->substr(0, 200) + "...";
      return false;
    }
  }
  return true;
}

void Host::RememberSettings() {
  if (!Remembers()) return;
  std::string error;
  if (!trv::WriteSettingsFile(trv::SettingsFile(dataFolder_), trv::ReadPanelSettings(panel_), &error))
    Say("nie można zapamiętać ustawień tej sesji: " + error);
}

void Host::RestartBeats() {
  if (!beat_) return;
  beat_->SetEnabled(false);
  beat_->SetInterval(kFirstBeatMs);
  beat_->SetEnabled(true);
}

bool Host::ShowSettings() {
  RestartBeats();
  if (watch_) watch_->SetEnabled(true);
  return Dialog()->ShowModal() == mrOk;
}

int Host::RunSession(int number) {
  stopPressed_ = false;
  if (robot_) {
    if (!o_.quiet && (o_.sessions.value_or(1) > 1 || !o_.noSettings)) Say("sesja " + std::to_string(number));
    robot_->BeginSession();
  }
  RememberSettings();
  RestartBeats();
  idleBeats_ = 0;
  const int received = resultsReceived;
  const int status = module_.Show(o_.firstArg, o_.secondArg);
  RememberSettings();  // again: the session may have moved the level
  if (beat_) beat_->SetEnabled(false);
  if (watch_) watch_->SetEnabled(false);
  if (robot_) robot_->EndSession();
  viewReader_.Forget();
  if (stuck_) return kFailed;
  if (status != 0) {
    Say("nie udało się przeprowadzić sesji (ShowExerForm modułu zwróciło " + std::to_string(status) + ")");
    return kFailed;
  }
  if (!o_.robot && resultsReceived > received) ShowResultsBox();
  return kOk;
}

void Host::OnBeat() {
  if (Stopping()) return;
  if (beat_->Interval() != kBeatMs) beat_->SetInterval(kBeatMs);
  TCustomForm* dialog = Dialog();
  if (dialog && dialog->Visible()) {
    if (shots_) shots_->Always(dialog, "settings");
    if (TControl* apply = ApplyButton(dialog))
      trv::ClickControl(apply);
    else
      trv::PressKey(dialog, VK_RETURN);  // the dialog's default button
    return;
  }
  TCustomForm* window = Window();
  if (!window || !window->Visible()) return;
  lastView_ = viewReader_.Read(window);
  std::string key = robot_->Beat(lastView_);
  // A window that shows no task for minutes is stuck; the robot would wait for ever.
  idleBeats_ = lastView_.Answering() ? 0 : idleBeats_ + 1;
  if (idleBeats_ == kStuckBeats) {
    Say("robot: okno ćwiczenia od 5 minut nie pokazuje zadania; robot kończy sesję klawiszem Esc");
    trv::PressKey(window, VK_ESCAPE);
    key = "Esc";
  } else if (idleBeats_ == kStuckBeats + kStuckCloseBeats) {
    Say("robot: okno ćwiczenia nie kończy sesji; robot je zamyka");
    stuck_ = true;
    window->Close();
    return;
  }
  if (!shots_) return;
  if (key.empty())
    shots_->Take(window, "shown");
  else
    shots_->Always(window, "robot-" + key);
}

void Host::OnWatch() {
  TCustomForm* dialog = Dialog();
  TCustomForm* window = Window();
  if (dialog && dialog->Visible())
    shots_->Take(dialog, "settings");
  else if (window && window->Visible())
    shots_->Take(window, "shown");
}

void Host::ShowResultsBox() {
  std::vector<std::string> categories;  // the panel's category list, as the settings dialog shows it
  TControl* box = trv::FindPanelControl(panel_, "CBKategoria");
  if (box && std::strcmp(box->ClassName(), "TComboBox") == 0)
    for (const std::string& item : static_cast<TComboBox*>(box)->Items().Items())
      categories.push_back(trv::Cp1250ToUtf8(item));
  app_.ShowResultsBox({trv::Utf8ToCp1250(trv::ResultsBoxText(lastResults, historyFailed ? historyPath : "",
                                                             lastSettings, categories)),
                       Application->Title(), mtCustom, mbOK});
}

// The reason on standard error, and in a box for the person who started trv-host from a desktop
// (in robot mode the box answers itself and goes to standard error too).
int Host::StartFailed(trv::StartFailure failure, const std::string& path, const std::string& why) {
  Say(why);
  Application->MessageBox(trv::Utf8ToCp1250(trv::StartFailureText(failure, path)), "Błąd"_cp,
                          MB_OK | MB_ICONERROR);
  return kFailed;
}

// --report: the progress report of the data folder's history and the module's log below it.
int WriteReport(const std::string& path) {
  const trv::DataFolderPlace place = trv::LocateDataFolder();
  if (place.path.empty()) return UsageError("brak folderu danych: " + place.error);
  trv::report::ReportRequest request;
  request.logFolder = place.path;
  if (trv::FileExists(trv::HistoryFile(place.path))) request.results.push_back(trv::HistoryFile(place.path));
  request.out = path;
  request.page.made = trv::Now();
  request.noSessionsYetIsEmpty = true;
  trv::report::Notes notes;
  std::string error;
  std::size_t sessions = 0;
  const bool ok = trv::report::MakeReport(request, notes, error, &sessions);
  for (const std::string& note : notes.Lines()) Say(note);
  if (!ok) Say(error);
  if (ok && sessions == 0)
    Say("na tym koncie nie ma jeszcze żadnej sesji (folder danych " + place.path + "); raport " + path +
        " to mówi");
  return ok ? kOk : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit ends a write with EFBIG, which the results file reports, instead of
  // killing the host in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  trv::InstallStopSignals();
  const trv::ParseResult parsed = trv::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const trv::HostOptions& o = parsed.options;
  if (o.help) {
    std::fputs(trv::HostUsage(), stdout);
    std::fputs(("\n" + trv::DataFolderHelp()).c_str(), stdout);
    return kOk;
  }
  if (!o.reportPath.empty()) return WriteReport(o.reportPath);
  std::string archiveError;
  if (trv::ChooseModuleArchive(o.archivePath, &archiveError).empty()) return UsageError(archiveError);
  // Made before the module is loaded, so that its log goes below it from the first entry.
  std::string folderError;
  const std::string dataFolder = trv::PrepareDataFolder(&folderError);
  if (dataFolder.empty())
    Say("brak folderu danych: " + folderError +
        "; historia nie jest zapisywana, a ustawienia nie są zapamiętywane");
  else if (!o.noHistory)
    historyPath = trv::HistoryFile(dataFolder);
  std::set<std::string> answers;
  std::string error;
  if (!o.answersPath.empty() && !trv::ReadAnswers(o.answersPath, answers, &error)) return UsageError(error);
  if (!o.resultsPath.empty() && !resultsFile.Open(o.resultsPath, "pliku wyników", &error))
    return UsageError(error);
  if (o.fast) setenv("SDL_AUDIODRIVER", "dummy", 0);  // sounds at virtual speed would be noise

  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  trv::HostApplication app;
  InstallApplication(&app);
  app.Initialize(qtArgc, qtArgv);
  // The fast host's clock is a machine's: its local time follows the time zone's rules (TZ).
  if (o.fast) app.UseVirtualClock(o.start ? *o.start : trv::Now(), true);
  app.SetSelfAnswering(o.robot);
  if (o.screenWidth > 0)
    Screen->SetSize(o.screenWidth, o.screenHeight);
  else if (trv::OffscreenPlatform())
    Screen->SetSize(1024, 768);

  int status = kOk;
  int stopSignal = 0;
  if (!o.robot && trv::OffscreenPlatform()) {
    status = UsageError(
        "brak ekranu, na którym można pokazać ustawienia i ćwiczenie; ustaw DISPLAY albo pozwól "
        "odpowiadać robotowi-pacjentowi (--robot)");
  } else {
    Host host(o, app, dataFolder);
    status = host.Run(std::move(answers));
    stopSignal = host.StopSignal();
  }
  app.Finalize();
  InstallApplication(nullptr);
  resultsFile.Close();
  if (stopSignal != 0) trv::ExitBySignal(stopSignal);
  return status == kOk && resultsLost ? kFailed : status;
}
