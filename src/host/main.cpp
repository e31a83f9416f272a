// trv-host: the stand-in for the training program's host. It loads the module, prints its
// description, hands it this program's application and screen objects, shows the settings
// dialog, runs sessions and writes each session's results as one JSON line. HostOptions.h gives
// the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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
#include "host/PatientChoice.h"
#include "host/PatientDialog.h"
#include "host/PatientExport.h"
#include "host/Patients.h"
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
#include "report/PatientsPage.h"
#include "report/ReportRun.h"
#include "support/Log.h"
#include "support/TaskLog.h"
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
bool robotRun = false;       // --robot: the history marks the sessions as the robot's
TRN_RESULTS lastResults{};
std::string lastSettings;  // lastResults' Props, UTF-8
int resultsReceived = 0;

bool WriteStandardOutput(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

void ReceiveResults(TRN_RESULTS& results) {
  // A robot's record says so last, so that the history (and the report) tells its sessions from the
  // patient's.
  const std::string line = trv::ResultsJson(results) + "\n";
  const std::string kept = robotRun ? line.substr(0, line.size() - 2) + ",\"Robot\":true}\n" : line;
  std::string error;
  if (resultsFile.IsOpen() && !resultsFile.Append(kept, &error)) {
    Say(error + "; rekord trafia na standardowe wyjście");
    resultsLost = true;
    if (!WriteStandardOutput(kept)) Say("nie można zapisać rekordu także na standardowe wyjście");
  } else if (!resultsFile.IsOpen() && !WriteStandardOutput(kept)) {
    Say("nie można zapisać rekordu wyników na standardowe wyjście: " + trv::SystemErrorText(errno));
    resultsLost = true;
  }
  historyFailed = !historyPath.empty() && !trv::AddToHistory(historyPath, kept, &error);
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
  // dataFolder: the patient's folder, where the settings are remembered; empty for nowhere.
  // patient: the patient's name for the settings dialog's title; empty for practice.
  Host(const trv::HostOptions& options, trv::HostApplication& app, std::string dataFolder,
       std::string patient)
      : o_(options), app_(app), dataFolder_(std::move(dataFolder)), patient_(std::move(patient)) {}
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
  const std::string patient_;
  std::string dialogCaption_;                // the settings dialog's own title, Windows-1250
  bool fromLastSession_ = false;             // the panel holds the settings of the patient's last session
  std::vector<trv::PanelSetting> defaults_;  // the panel as the module made it
  std::vector<trv::PanelSetting> kept_;      // remembered lines of names the panel does not know
  bool keepFile_ = false;                    // the remembered file is not to be rewritten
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
  if (TCustomForm* dialog = Dialog()) {
    dialogCaption_ = dialog->Caption();
    trv::AddDefaultsButton(dialog, [this] {
      std::string error;
      if (!ApplyChanged(defaults_, &error)) Say("nie można przywrócić ustawienia domyślnego: " + error);
      fromLastSession_ = false;
      Dialog()->SetCaption(trv::SettingsDialogCaption(dialogCaption_, patient_, false));
    });
  }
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
// a value the panel has already is left alone (an edit's check would redo its neighbours). Each
// line holds or is refused alone; a name the panel does not know is kept for the file. Before a
// file with refused lines is ever rewritten, a copy of it is kept beside it; when that copy cannot
// be made, the file is left as it is.
void Host::ApplyRememberedSettings() {
  const std::string path = trv::SettingsFile(dataFolder_);
  trv::SettingsText text;
  std::string why;
  std::string original;
  const trv::SettingsRead read = trv::ReadSettingsFile(path, text, &why, &original);
  if (read == trv::SettingsRead::kMissing) return;
  fromLastSession_ = read == trv::SettingsRead::kRead;
  std::vector<std::string> refused = text.refused;
  std::vector<std::string> unknown;
  for (const trv::SettingsLine& line : text.lines) {
    if (!trv::FindPanelControl(panel_, line.name)) {
      kept_.emplace_back(line.name, line.value);
      unknown.push_back(line.name.substr(0, 40));
      continue;
    }
    std::string error;
    if (!ApplyChanged({{line.name, line.value}}, &error))
      refused.push_back("wiersz " + std::to_string(line.number) + ": " + error);
  }
  if (!unknown.empty() && !o_.quiet) {
    std::string names;
    for (const std::string& name : unknown) names += (names.empty() ? "" : ", ") + name;
    Say("ustawienia nieznane tej wersji trv-host (" + names + ") zostają w " + path + " i nie obowiązują");
  }
  if (read == trv::SettingsRead::kRefused) refused.push_back(why);
  if (refused.empty()) return;
  std::stable_sort(refused.begin(), refused.end(), [](const std::string& a, const std::string& b) {
    return std::strtoul(a.c_str() + 7, nullptr, 10) < std::strtoul(b.c_str() + 7, nullptr, 10);
  });
  std::string lines;
  for (const std::string& line : refused) lines += line + "\n";
  const std::string backup = trv::SettingsBackupFile(path);
  std::string error;
  std::string kept;
  // A file read whole is copied; a regular one that could not be read (too big, no permission) is
  // moved aside whole; a link, a FIFO or a folder is no settings file to keep.
  struct stat st {};
  const bool regular = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (read == trv::SettingsRead::kRead && !trv::ReplaceFile(backup, original, &error)) {
    keepFile_ = true;
    kept = "Kopii pliku nie udało się zrobić, więc plik zostaje bez zmian.";
    Say("nie można zrobić kopii " + backup + ": " + error + "; " + path + " zostaje bez zmian");
  } else if (read == trv::SettingsRead::kRead) {
    kept = "Kopia pliku sprzed zmian: " + backup;
  } else if (regular && rename(path.c_str(), backup.c_str()) == 0) {
    kept = "Plik przeniesiono do " + backup + ".";
  } else if (regular) {
    keepFile_ = true;
    kept = "Pliku nie udało się przenieść, więc zostaje bez zmian.";
    Say("nie można przenieść " + path + " do " + backup + ": " + trv::SystemErrorText(errno));
  }
  const bool none = read == trv::SettingsRead::kRefused;
  Say(std::string(none ? "zapamiętanych" : "części zapamiętanych") + " ustawień z " + path + " nie użyto" +
      (none ? "; ustawienia zaczynają się od domyślnych:" : "; pozostałe obowiązują:"));
  for (const std::string& line : refused) Say("  " + line);
  Application->MessageBox(trv::Utf8ToCp1250(std::string(none ? "Zapamiętanych" : "Części zapamiętanych") +
                                            " ustawień nie użyto:\n" + path + "\n\n" + lines +
                                            (none ? "\nUstawienia zaczynają się od domyślnych. "
                                                  : "\nPozostałe ustawienia obowiązują. ") +
                                            kept),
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
  if (keepFile_) return;
  if (!trv::WriteSettingsFile(trv::SettingsFile(dataFolder_), trv::ReadPanelSettings(panel_), &error, kept_))
    Say("nie można zapamiętać ustawień tej sesji: " + error);
}

void Host::RestartBeats() {
  if (!beat_) return;
  beat_->SetEnabled(false);
  beat_->SetInterval(kFirstBeatMs);
  beat_->SetEnabled(true);
}

bool Host::ShowSettings() {
  Dialog()->SetCaption(trv::SettingsDialogCaption(dialogCaption_, patient_, fromLastSession_));
  RestartBeats();
  if (watch_) watch_->SetEnabled(true);
  return Dialog()->ShowModal() == mrOk;
}

int Host::RunSession(int number) {
  stopPressed_ = false;
  if (robot_) {
    if (!o_.quiet && (o_.sessions.value_or(1) > 1 || !o_.noSettings)) Say("sesja " + std::to_string(number));
    // The reaction time this session runs with sets how long the robot waits for it to run out.
    if (const auto minutes = trv::PanelSettingValue(panel_, "ECzasReakcji"))
      robot_->SetReactionLimit(std::atoi(minutes->c_str()));
    robot_->BeginSession();
  }
  RememberSettings();
  RestartBeats();
  idleBeats_ = 0;
  const int received = resultsReceived;
  const int status = module_.Show(o_.firstArg, o_.secondArg);
  RememberSettings();  // again: the session may have moved the level
  fromLastSession_ = Remembers();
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
  // The session's lines in the module's task file: the module runs in this process and ended the
  // session's lines before it called back.
  trv::report::Session tasks;
  const bool known =
      trv::report::ReadSessionTasks(GetAppDataDir() + "/Log/trv_Zirwantelos",
                                    trv::SessionId(lastResults.DateTime), lastResults.DateTime, tasks);
  app_.ShowResultsBox(
      {trv::Utf8ToCp1250(trv::ResultsBoxText(lastResults, historyFailed ? historyPath : "", lastSettings,
                                             categories, known ? &tasks : nullptr)),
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

// The history of a folder below the data folder joins the report when it is a regular file; a
// link, a FIFO or a folder in its place is said and left out.
void AddHistoryToReport(const std::string& folder, trv::report::ReportRequest& request) {
  const std::string history = trv::HistoryFile(folder);
  struct stat st {};
  if (lstat(history.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode))
    request.results.push_back(history);
  else
    Say("historii " + history + " nie użyto: " + trv::FileErrorText(S_ISLNK(st.st_mode) ? ELOOP : EINVAL));
}

// --report of an account of several patients, none named: one line for each.
int WriteAllPatientsReport(const std::vector<trv::Patient>& patients, const std::string& path,
                           const trv::report::PageOptions& page) {
  std::vector<trv::report::PatientFigures> figures;
  trv::report::Notes notes;
  std::string error;
  for (const trv::Patient& patient : patients) {
    trv::report::ReportRequest request;
    request.page = page;
    request.logFolder = trv::PatientModuleFolder(patient.folder);
    AddHistoryToReport(patient.folder, request);
    request.noSessionsYetIsEmpty = true;
    figures.push_back({patient.name, {}});
    if (!trv::report::GatherFigures(request, notes, figures.back().figures, error))
      Say(patient.name + ": " + error);
  }
  for (const std::string& note : notes.Lines()) Say(note);
  if (!trv::report::WriteReportPage(path, trv::report::PatientsPage(figures, trv::Now()), error)) {
    Say(error);
    return kFailed;
  }
  return kOk;
}

// --report: the progress report of a patient's history and the module's log below their folder.
// Without --patient, the only patient's; a data folder of the earlier layout is reported as it is.
// --from, --to and --with-robot go through trv-report's own parser, so they mean and check the same.
int WriteReport(const std::string& path, const std::optional<std::string>& patientName,
                const std::vector<std::string>& options) {
  const trv::DataFolderPlace place = trv::LocateDataFolder();
  if (place.path.empty()) return UsageError("brak folderu danych: " + place.error);
  std::vector<std::string> args = options;
  args.push_back(place.path);
  args.push_back("--out");
  args.push_back(path);
  trv::report::ReportRequest request;
  std::string wrong;
  if (!trv::report::ParseReportArguments(args, request, wrong)) return UsageError(wrong);
  std::string folder = place.path;
  request.logFolder = place.path;
  const std::vector<trv::Patient> patients = trv::ListPatients(place.path);
  std::optional<trv::Patient> patient;
  if (patientName) {
    patient = trv::FindPatient(place.path, *patientName);
    if (!patient)
      return UsageError("--patient: nie ma pacjenta „" + *patientName + "” (folder danych " + place.path +
                        ")");
  } else if (patients.size() == 1) {
    patient = patients.front();
  } else if (patients.size() > 1) {
    return WriteAllPatientsReport(patients, path, request.page);
  }
  if (patient) {
    folder = patient->folder;
    request.logFolder = trv::PatientModuleFolder(folder);
    request.page.patient = patient->name;
  }
  AddHistoryToReport(folder, request);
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

// The first window: who practises. False when the dialog was closed (*status kOk) or practice
// could not begin (*status kFailed).
bool ChoosePatient(const std::string& dataFolder, trv::PatientRun* run, int* status) {
  trv::PatientDialog dialog(dataFolder);
  std::string error;
  switch (dialog.Run()) {
    case trv::PatientDialog::Choice::kPatient:
      if (trv::PreparePatientFolder(dialog.ChosenPatient().folder, &error)) {
        *run = trv::PatientRun{dialog.ChosenPatient().name, dialog.ChosenPatient().folder, ""};
        return true;
      }
      break;
    case trv::PatientDialog::Choice::kPractice:
      if (trv::PracticeRun(run, &error)) return true;
      break;
    case trv::PatientDialog::Choice::kQuit:
      *status = kOk;
      return false;
  }
  Say(error);
  *status = kFailed;
  return false;
}

// --export and --import: a patient's records to and from one ZIP file.
int MovePatientRecords(const trv::HostOptions& o, const std::string& dataFolder) {
  if (dataFolder.empty()) return kFailed;
  std::string error;
  if (!o.exportPath.empty()) {
    const std::optional<trv::Patient> patient = trv::FindPatient(dataFolder, *o.patient);
    if (!patient)
      return UsageError("--patient: nie ma pacjenta „" + *o.patient + "” (folder danych " + dataFolder + ")");
    if (!trv::ExportPatient(*patient, o.exportPath, &error)) {
      Say(error);
      return kFailed;
    }
    if (!o.quiet) Say("dane pacjenta „" + patient->name + "” zapisano w " + o.exportPath);
    return kOk;
  }
  trv::ImportResult result;
  if (!trv::ImportPatient(dataFolder, o.importPath, o.patient, &result, &error)) {
    Say("nic nie dodano: " + error);
    return kFailed;
  }
  for (const std::string& note : result.notes) Say(note);
  for (const std::string& conflict : result.conflicts) Say("konflikt: " + conflict);
  Say("z " + o.importPath + " do pacjenta „" + result.patient.name + "”" +
      (result.newPatient ? " (nowego)" : "") + ": dodano sesji: " + std::to_string(result.added) +
      ", już były: " + std::to_string(result.already) + ", konfliktów: " +
      std::to_string(result.conflicts.size()) + ", plików dziennika dodano: " + std::to_string(result.files));
  return kOk;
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
  if (!o.reportPath.empty()) return WriteReport(o.reportPath, o.patient, o.reportOptions);
  std::string archiveError;
  if (trv::ChooseModuleArchive(o.archivePath, &archiveError).empty()) return UsageError(archiveError);
  // Made before the module is loaded, so that its log goes below it from the first entry.
  std::string folderError;
  const std::string dataFolder = trv::PrepareDataFolder(&folderError);
  std::string error;
  if (dataFolder.empty()) {
    Say("brak folderu danych: " + folderError +
        "; historia nie jest zapisywana, a ustawienia nie są zapamiętywane");
  } else {
    const std::string moved = trv::MigrateOldLayout(dataFolder, &error);
    if (!moved.empty()) Say(moved);
    if (!error.empty()) Say("nie udało się przenieść danych do folderu pacjenta: " + error);
    error.clear();
  }
  if (!o.exportPath.empty() || !o.importPath.empty()) return MovePatientRecords(o, dataFolder);
  // The robot's sessions are its own patient's unless --patient names another.
  trv::PatientRun patient;
  if (!dataFolder.empty() && (o.patient || o.robot) &&
      !trv::NamedPatientRun(dataFolder, o.patient.value_or(trv::kRobotPatientName), o.quiet, &patient,
                            &error)) {
    Say(error);
    return kFailed;
  }
  std::set<std::string> answers;
  if (!o.answersPath.empty() && !trv::ReadAnswers(o.answersPath, answers, &error)) return UsageError(error);
  if (!o.resultsPath.empty() &&
      !resultsFile.Open(o.resultsPath, "pliku wyników", &error, trv::RecordFile::Kind::kStream))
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
  robotRun = o.robot;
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
  } else if (!dataFolder.empty() && !o.patient && !o.robot && !ChoosePatient(dataFolder, &patient, &status)) {
    // the patient dialog was closed, or practice could not begin
  } else if (!trv::UseRunFolder(patient, &error)) {
    Say(error);
    status = kFailed;
  } else {
    if (!patient.folder.empty() && !o.noHistory) historyPath = trv::HistoryFile(patient.folder);
    Host host(o, app, patient.folder, patient.name);
    status = host.Run(std::move(answers));
    stopSignal = host.StopSignal();
  }
  trv::EndRun(patient);
  app.Finalize();
  InstallApplication(nullptr);
  resultsFile.Close();
  if (stopSignal != 0) trv::ExitBySignal(stopSignal);
  return status == kOk && resultsLost ? kFailed : status;
}
