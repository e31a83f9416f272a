// CThisScenario: this module's training scenario. It owns the resource archive (which also serves
// the window's pictures and sounds), the material (the levels list and the sets list), the
// settings record and the current task, and it draws the tasks: at random among the items of the
// current group not yet shown, running the level rule when the group is used up, writing the
// reached level and the tempo back into the settings panel, and shuffling the drawn item's words.
//
// The exercise window embeds one scenario for its whole life. Construction opens the archive
// that the host names in $TRV_ARCHIVE, else "trv_Zirwantelos.dat" in the folder of the host
// executable (a failure shows only in Archive().status) and starts the log; the window then
// calls LoadMaterial and, when that succeeded, ReportMissingPictures.
//
// The random source is the module-wide one (ModuleRandom), seeded by the window.
#pragma once

#include <array>
#include <map>
#include <string>

#include "archive/RESDATFILE.h"
#include "scenario/Cbasescenario.h"
#include "scenario/Cthiscwiczenie.h"
#include "scenario/Cthisproperties.h"
#include "scenario/MaterialLoader.h"
#include "support/TaskLog.h"

class CThisScenario : public CBaseScenario {
 public:
  static constexpr int kMarks = 150;  // size of the table of used items

  CThisScenario();

  // Reads the settings panel (settingsPanel) into the settings record and writes the log entry
  // "Właściwości: ...". A text that is not an integer shows a message once; the members from it
  // on keep their values and the rest is still read. Without a settings panel nothing changes.
  void PropertiesFromForm() override;
  // Reads the levels file and then, when that succeeded, the sets file. True when both were read.
  bool LoadMaterial() override;
  // Draws the next task into Task(). False when the training ends: the level rule asked for an
  // impossible move, or there is nothing to draw from (in levels mode a level beyond the levels
  // and sets of the material; a group index outside its list; an empty group), which is logged.
  // In a group of 150 items or more only the first 150 positions are drawn, each once per round,
  // and the group is never used up: the level rule does not run for it.
  bool DrawTask() override;
  // Why the last DrawTask found nothing to draw from, for the patient and the therapist (Polish,
  // Windows-1250): the level or category that the settings ask for and the material lacks, or
  // that holds no item. Empty when the last draw succeeded or ended by the level rule.
  const std::string& MissingMaterial() const { return missingMaterial_; }
  // Why the last DrawTask drew nothing, in a few words (Windows-1250); empty after a draw.
  const std::string& DrawFailure() const { return drawFailure_; }

  // Reads the archive entry name into material list index (0 levels, 1 sets), replacing what the
  // list held, with log entries for the start, the skipped lines and the end. False, with one
  // error entry and the list unchanged, when the archive has no such entry.
  bool LoadMaterialFile(const std::string& name, int index);

  // The shared session start (which resets the current task), then the drawn position 0 and
  // every mark of the used-items table cleared.
  void StartSession() override;

  // Appends the task file's line of a task the window recorded (support/TaskLog.h): the record,
  // the right word of the task on screen, its level (and set, in sets mode), the tempo, the word
  // last confirmed in the slot and how the answer came. Like the log, it never fails.
  // attempts: every answer confirmed in the task; cues: the cues given, as the task file's column
  // holds them.
  void LogTask(const CWyniki& record, const std::string& givenWord, trv::AnswerWay way,
               const std::vector<trv::TaskAttempt>& attempts = {}, const std::string& cues = {});
  // The session's last line in the task file: why it ended (detail: Windows-1250).
  void LogSessionEnd(trv::SessionEnd end, const std::string& detail);

  // While suspended, a used-up group starts afresh without the level rule: no level is closed,
  // no mark set and the level stays (the window's demonstration mode draws this way).
  void SetLevelRuleSuspended(bool suspended) { levelRuleSuspended_ = suspended; }

  // Levels mode: level number v (from 0) runs over the levels list and then on over the sets
  // list. Returns the group index within its list and sets m_iMaterial to that list; a v outside
  // both gives 0 and leaves m_iMaterial alone.
  int MapLevel(int v);

  // Writes the log entry "Lista brakujących zasobów:" with ListMissingPictures. Does nothing
  // unless LoadMaterial succeeded.
  void ReportMissingPictures();

  // Writes m_iTempo into the panel's tempo box at once (every task drawn writes it too), so that a
  // tempo chosen in the last task of a session is what the panel holds when the session ends.
  void WriteBackTempo();

  // The archive entry of word's recording ("glos\\" + word + ".wav") when it can serve as the
  // cue that speaks the word: a WAVE sound the platform plays, of at most kMaxCueSeconds.
  // Otherwise empty; a recording that is there but cannot serve is logged once per word.
  std::string CueRecording(const std::string& word);
  static constexpr int kMaxCueSeconds = 30;
  static std::string RecordingEntry(const std::string& word);
  // Why the WAVE image cannot serve as a spoken cue (one line of Polish, Windows-1250), or empty
  // when it can.
  static std::string RecordingProblem(const std::string& wave);

  RESDATFILE& Archive() { return archive_; }
  CThisCwiczenie& Task() { return task_; }
  CThisProperties& Settings() { return settings_; }
  const trv::MaterialList& Material(int index) const { return material_[index == 1 ? 1 : 0]; }
  bool MaterialLoaded() const { return loaded_; }
  int DrawnPosition() const { return drawnPosition_; }
  // Whether the item at position k of the current group has been drawn; false outside the table.
  bool Marked(int k) const { return k >= 0 && k < kMarks && usedMarks_[static_cast<std::size_t>(k)]; }

 private:
  trv::CPoziomZirwantelos* Group(int list, int group);
  bool UsedUp(int count) const;
  int DrawPosition(int count);
  bool NoGroup(int list, int group);
  // The training ends for lack of material: the log entry, and MissingMaterial() = message.
  bool NoMaterial(const std::string& reason, const std::string& message);
  bool EndTraining(const std::string& reason);
  void WriteBack();

  RESDATFILE archive_;
  CThisCwiczenie task_;
  CThisProperties settings_;
  std::array<trv::MaterialList, 2> material_;
  int drawnPosition_ = 0;
  std::array<bool, kMarks> usedMarks_{};
  std::string missingMaterial_;
  std::string drawFailure_;
  bool loaded_ = false;
  bool levelRuleSuspended_ = false;
  std::map<std::string, std::string> recordings_;  // word: its usable entry, or empty
};
