// The fields of the records a closed session leaves behind, named once for the code that writes
// them and the code that reads them back:
//   the two closing entries of the day log (the module writes them, the report reads them)
//     Zamknięcie: Ekranow=12;CzasPracy=0:09:41;Percent=99;UsrBreak=1;Props=...Script=;
//     Ustawienia: LevelStart=1;LevelStop=3;Correct=9;Incorrect=3;Total=12;TimeExp=1;
//   the results line of a session history (trv-host writes it, the report reads it): one JSON
//     object with the fields of TRN_RESULTS under their own names (host/ResultsJson.h).
// Files already stored carry these names, and scripts outside the project read them: a name
// never changes, new fields only ever come after the old ones.
#pragma once

#include <string>

#include "platform/DateTime.h"

namespace trv {

// ---- The day log's closing entry ("Zamknięcie: ...") ----

namespace closing_field {
inline constexpr char kScreens[] = "Ekranow";     // tasks shown
inline constexpr char kWorkTime[] = "CzasPracy";  // the working time, h:mm:ss
inline constexpr char kPercent[] = "Percent";
inline constexpr char kUserBreak[] = "UsrBreak";  // 1 when the user ended the session, else 0
// The settings snapshot, Windows-1250 text that may hold anything (";" and "=" too): it runs up
// to the "Script=" that follows it, and only the fields before it are read as pairs.
inline constexpr char kProps[] = "Props";
inline constexpr char kScript[] = "Script";
}  // namespace closing_field

struct ClosingFields {
  int screens = 0;
  TDateTime workTime = 0;
  int percent = 0;
  bool userBreak = false;
  std::string props;   // Windows-1250
  std::string script;  // Windows-1250
};

// "Zamknięcie: " in Windows-1250, the entry's start.
const std::string& ClosingEntryPrefix();
// The whole entry's text (Windows-1250, without the log's time stamp).
std::string ClosingEntryText(const ClosingFields& fields);

// ---- The day log's results entry ("Ustawienia: ...") ----

inline constexpr char kSettingsEntryPrefix[] = "Ustawienia: ";

struct SettingsFields {
  int levelStart = 0, levelStop = 0, correct = 0, incorrect = 0, total = 0, timeExp = 0;
};

// The entry's fields in their order: each a name and the member it carries.
struct SettingsField {
  const char* name;
  int SettingsFields::*member;
};
inline constexpr SettingsField kSettingsFieldList[] = {
    {"LevelStart", &SettingsFields::levelStart}, {"LevelStop", &SettingsFields::levelStop},
    {"Correct", &SettingsFields::correct},       {"Incorrect", &SettingsFields::incorrect},
    {"Total", &SettingsFields::total},           {"TimeExp", &SettingsFields::timeExp},
};

// The whole entry's text: every field of the list as "name=value;".
std::string SettingsEntryText(const SettingsFields& fields);

// ---- The results line's names (the fields of TRN_RESULTS, then their readable twins) ----

namespace results_field {
inline constexpr char kDateTime[] = "DateTime";
inline constexpr char kWorkTime[] = "WorkTime";
inline constexpr char kPauseTime[] = "PauseTime";
inline constexpr char kHostArg1[] = "HostArg1";
inline constexpr char kHostArg2[] = "HostArg2";
inline constexpr char kLevelStart[] = "LevelStart";
inline constexpr char kLevelStop[] = "LevelStop";
inline constexpr char kCorrect[] = "Correct";
inline constexpr char kIncorrect[] = "Incorrect";
inline constexpr char kTotal[] = "Total";
inline constexpr char kTimeExp[] = "TimeExp";
inline constexpr char kPauses[] = "Pauses";
inline constexpr char kPresentations[] = "Presentations";
inline constexpr char kCorrections[] = "Corrections";
inline constexpr char kScore[] = "Score";
inline constexpr char kMinReaction[] = "MinReaction";
inline constexpr char kMaxReaction[] = "MaxReaction";
inline constexpr char kMeanReaction[] = "MeanReaction";
inline constexpr char kScript[] = "Script";
inline constexpr char kProps[] = "Props";
inline constexpr char kPercent[] = "Percent";
inline constexpr char kUsrBreak[] = "UsrBreak";
inline constexpr char kDateTimeIso[] = "DateTimeIso";
inline constexpr char kWorkTimeSeconds[] = "WorkTimeSeconds";
inline constexpr char kPauseTimeSeconds[] = "PauseTimeSeconds";
inline constexpr char kSessionId[] = "SessionId";
// Added last by trv-host to the lines of its robot's sessions, always true.
inline constexpr char kRobot[] = "Robot";
}  // namespace results_field

}  // namespace trv
