/*
 * Turns the panel's settings and the archive's material into a sequence of tasks. LoadMaterial
 * fills the two lists and PropertiesFromForm picks the list and group, using the list sizes, so
 * the material has to be read first. DrawTask then resolves the group, runs the level rule once
 * all its positions are marked, draws an unmarked position and hands that item to the current
 * task. Levels are counted from 0 in the settings record and from 1 in the panel, the log and the
 * messages. Spoken cues are checked on first request and the verdict is remembered per word.
 */
#include "scenario/Cthisscenario.h"

#include <algorithm>
#include <cstdint>

#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/InstallPaths.h"
#include "platform/NumberText.h"
#include "platform/Sound.h"
#include "scenario/MissingPictures.h"
#include "scenario/ModuleRandom.h"
#include "support/Log.h"

namespace {

const std::string& kLevelsFile = trv::MaterialFileName(0);
const std::string& kSetsFile = trv::MaterialFileName(1);
// Caps the log lines for one material file; the problems beyond it are reported as a single count.
constexpr int kLoggedProblems = 20;
constexpr int kDrawTriesPerItem = 64;

// Reads four bytes, lowest first; the caller makes sure that at + 3 lies inside b. The cast
// through unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
// spread ones over the higher bytes.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The seconds a WAVE image's samples last (its data chunk over its bytes per second, the data
// cut to what the image holds), or -1 when its chunks do not say.
double WaveSeconds(const std::string& wave) {
  std::uint32_t byteRate = 0;
  // Chunks start after the 12 bytes of the RIFF header, and each needs 8 bytes for its id and
  // size; a shorter remainder ends the walk.
  for (std::size_t at = 12; at + 8 <= wave.size();) {
    const std::string id = wave.substr(at, 4);
    const std::uint64_t size = Le32(wave, at + 4);
    const std::size_t body = at + 8;
    // The byte rate stands 8 bytes into the fmt chunk, so 12 bytes of its body must be present. It
    // has to come before the data chunk, or the length counts as unknown.
    if (id == "fmt " && body + 12 <= wave.size()) byteRate = Le32(wave, body + 8);
    if (id == "data") {
      if (byteRate == 0) return -1;
      // A size field larger than the image does not stretch the result. With 88200 bytes held at
      // 44100 bytes per second the answer is 2.
      const std::uint64_t held = std::min<std::uint64_t>(size, wave.size() - body);
      return static_cast<double>(held) / byteRate;
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 6. The sum is made in 64
    // bits and capped at the image size, so a huge size field ends the loop instead of wrapping at
    // back to an earlier chunk.
    at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), wave.size()));
  }
  return -1;
}

using Check = trv::CSettingsLink::Check;
using Edit = trv::CSettingsLink::Edit;
using Combo = trv::CSettingsLink::Combo;

// Brings the index into the box's range before selecting: 7 in a box of 5 items selects 4. An
// empty box is left alone, since std::clamp needs an upper bound that is not below the lower one.
void SetComboInside(trv::CSettingsLink& panel, Combo combo, int index) {
  const int count = panel.ComboCount(combo);
  if (count <= 0) return;
  panel.SetComboIndex(combo, std::clamp(index, 0, count - 1));
}

const std::string& ListName(int list) {
  static const std::string levels = "listy poziomów"_cp;
  static const std::string sets = "listy zestawów"_cp;
  return list == 1 ? sets : levels;
}

}  // namespace

CThisScenario::CThisScenario() : CBaseScenario(task_), archive_(trv::ModuleArchivePath()) {
  // The base constructor runs before task_ is built, so the task is reset here, when the members
  // exist.
  task_.Reset();
  settings_.m_iMaterial = 0;
  drawnPosition_ = 0;
  usedMarks_.fill(false);
  CreateLogDir(kLogName);
  DeleteOldLogs(kLogName);
}

void CThisScenario::PropertiesFromForm() {
  if (!settingsPanel) return;
  trv::CSettingsLink& panel = *settingsPanel;
  const bool levels = panel.IsChecked(Check::Poziom);
  // The panel's level position counts from 1 and the record from 0; WriteBack adds the 1 again. In
  // sets mode the same member holds the index of the chosen category.
  settings_.m_iPoziom =
      levels ? static_cast<std::int16_t>(panel.LevelPosition()) - 1 : panel.ComboIndex(Combo::Kategoria);
  const struct {
    Edit edit;
    int* member;
  } numbers[] = {
      {Edit::CzasTreningu, &settings_.m_iCzasTreningu},     {Edit::CzasReakcji, &settings_.m_iCzasReakcji},
      {Edit::LiczbaPoprawek, &settings_.m_iLiczbaPoprawek}, {Edit::PoziomNizszy, &settings_.m_iProgNizszy},
      {Edit::PoziomWyzszy, &settings_.m_iProgWyzszy},
  };
  // The order of the table decides what survives a bad text: if CzasReakcji cannot be read,
  // CzasTreningu is already stored and the other four keep their earlier values.
  for (const auto& number : numbers) {
    int value = 0;
    if (!trv::TryStrToInt(panel.EditText(number.edit), value)) {
      panel.ShowMessage("Błąd wczytania parametrów.\nModuł trv_Zirwantelos::PropertiesFromForm()."_cp);
      break;
    }
    *number.member = value;
  }
  // These lines must follow the loop: an unticked limit replaces whatever number its edit box
  // supplied.
  if (!panel.IsChecked(Check::CzasReakcji)) settings_.m_iCzasReakcji = CBaseProperties::kNoLimit;
  if (!panel.IsChecked(Check::CzasTreningu)) settings_.m_iCzasTreningu = CBaseProperties::kNoLimit;
  if (!panel.IsChecked(Check::LiczbaPoprawek)) settings_.m_iLiczbaPoprawek = 0;

  const int levelCount = static_cast<int>(material_[0].size());
  const int setCount = static_cast<int>(material_[1].size());
  if (levels) {
    settings_.m_bPoziomy = true;
    // With 10 levels and 4 sets, m_iPoziom 12 lies in the sets list, and MapLevel later turns it
    // into group 2 there. A number outside both lists selects list 0 here and is refused by
    // DrawTask.
    const bool inSets = settings_.m_iPoziom >= levelCount && settings_.m_iPoziom < levelCount + setCount;
    settings_.m_iMaterial = inSets ? 1 : 0;
  } else {
    settings_.m_bPoziomy = false;
    settings_.m_iMaterial = panel.IsChecked(Check::Zestawy) ? 1 : 0;
  }
  settings_.m_bAnaliza = false;
  settings_.m_bOcena = true;
  settings_.m_bKlawiatura = panel.IsChecked(Check::Klawiatura);
  settings_.m_bEkran = panel.IsChecked(Check::Ekran);
  settings_.m_bPanel = panel.IsChecked(Check::Panel);
  settings_.m_bMysz = panel.IsChecked(Check::Mysz);
  settings_.m_bInfWzrokowa = panel.IsChecked(Check::InformacjaWzrokowa);
  settings_.m_bInfSluchowa = panel.IsChecked(Check::InformacjaSluchowa);
  settings_.m_bInfZmianyPoziomu = panel.IsChecked(Check::InformacjaZmianyPoziomu);
  settings_.m_iInfoPanel = panel.ComboIndex(Combo::InfoPanel);
  // Tempo is kept from 1 while the box counts from 0; WriteBackTempo takes the 1 off again.
  settings_.m_iTempo = panel.ComboIndex(Combo::Szybkosc) + 1;
  // The panel and the screen both imply the mouse, and the panel implies the keyboard too, so
  // ticking the panel alone switches on all three.
  settings_.m_bMysz = settings_.m_bMysz || settings_.m_bPanel || settings_.m_bEkran;
  settings_.m_bKlawiatura = settings_.m_bKlawiatura || settings_.m_bPanel;
  settings_.m_bPoziomy = levels;
  settings_.m_iKategoria = panel.ComboIndex(Combo::Kategoria);
  const trv::CSettingsLink::CueSettings cues = panel.Cues();
  settings_.m_sPodpowiedzi = cues.cues;
  // Keeps the count where SetItem trims sensibly: at least one wrong word stays beside the right
  // one, and no more words are offered than there are tiles.
  settings_.m_iLiczbaSlow = std::clamp(cues.words, 2, 4);
  settings_.m_bPodpowiedzDobrze = cues.cuedCountsRight;

  std::string text = "Właściwości: "_cp;
  text += "Poziom=" + std::to_string(settings_.m_iPoziom + 1) + ";";
  text += "CzasTreningu=" + std::to_string(settings_.m_iCzasTreningu) + ";";
  text += std::string("Analiza=") + (settings_.m_bAnaliza ? "1" : "0") + ";";
  // MaterialCw records the mode, 0 for levels and 1 for sets, not the list index in m_iMaterial.
  text += std::string("MaterialCw=") + (settings_.m_bPoziomy ? "0" : "1") + ";";
  text += "Kategoria=" + std::to_string(settings_.m_iKategoria + 1) + ";";
  WriteLog(kLogName, text);
}

bool CThisScenario::LoadMaterial() {
  // The flag follows the latest call, so after a failed reload ReportMissingPictures stays silent
  // as well.
  loaded_ = LoadMaterialFile(kLevelsFile, 0) && LoadMaterialFile(kSetsFile, 1);
  return loaded_;
}

bool CThisScenario::LoadMaterialFile(const std::string& name, int index) {
  if (index != 0 && index != 1) return false;
  if (archive_.Find(name) < 0) {
    WriteLog(kLogName, "Wystąpił błąd przy ładowaniu zasobów."_cp);
    return false;
  }
  WriteLog(kLogName, "Rozpoczęcie ładowania zasobów."_cp);
  trv::MaterialList& list = material_[static_cast<std::size_t>(index)];
  // The old content goes only once the entry is known to exist. If the entry is then refused, the
  // list stays empty.
  list.clear();
  memistream entry(name, archive_, false);
  if (entry.refused()) {  // larger than any material file can be: damaged
    WriteLog(kLogName, "Wystąpił błąd przy ładowaniu zasobów."_cp);
    return false;
  }
  const std::vector<trv::MaterialProblem> problems =
      trv::ReadMaterial(entry.stream(), trv::MaterialKeyword(index), list);
  // With 27 problems, 20 are logged one by one and a closing line counts the other 7. Problems do
  // not make the load fail: the result is still true.
  const int logged = std::min(static_cast<int>(problems.size()), kLoggedProblems);
  for (int i = 0; i < logged; ++i) WriteLog(kLogName, trv::DescribeMaterialProblem(problems[i], index));
  if (static_cast<int>(problems.size()) > logged) {
    WriteLog(kLogName, (index == 1 ? "Plik zestawów: "_cp : "Plik poziomów: "_cp) + "pominięto "_cp +
                           std::to_string(problems.size() - logged) + " dalszych uwag."_cp);
  }
  WriteLog(kLogName, "Ładowanie zasobów zakończone pomyślnie."_cp);
  return true;
}

std::string CThisScenario::RecordingEntry(const std::string& word) { return "glos\\" + word + ".wav"; }

std::string CThisScenario::RecordingProblem(const std::string& wave) {
  if (wave.empty()) return "puste nagranie"_cp;
  if (wave.size() > trv::sound::kMaxWaveBytes)
    return "nagranie za duże ("_cp + std::to_string(wave.size()) + " B)";
  std::string why;
  std::string partial;
  // A reason given by the check is converted from UTF-8, because the log texts here are
  // Windows-1250; without one a general text stands in, so that a failure never returns the empty
  // string that means usable.
  if (!trv::sound::CheckWave(wave.data(), wave.size(), &why, &partial))
    return why.empty() ? "to nie jest dźwięk WAVE"_cp : trv::Utf8ToCp1250(why);
  const double seconds = WaveSeconds(wave);
  // An unknown length, reported as -1, is refused along with one that is too long; exactly 30
  // seconds passes.
  if (seconds < 0 || seconds > kMaxCueSeconds)
    return "nagranie dłuższe niż "_cp + std::to_string(kMaxCueSeconds) + " s";
  return {};
}

std::string CThisScenario::CueRecording(const std::string& word) {
  if (const auto known = recordings_.find(word); known != recordings_.end()) return known->second;
  // The empty entry is stored before any check, so a word without a usable recording is neither
  // examined nor logged a second time. The reference stays valid because map elements do not move.
  std::string& usable = recordings_[word];
  const std::string name = RecordingEntry(word);
  const int index = archive_.Find(name);
  if (index < 0) return usable;  // no recording: no such cue, nothing to say
  // The declared size first: an entry that claims more than any sound played is not read.
  const std::int32_t size = archive_.Entries()[static_cast<std::size_t>(index)].size;
  // The conditions are tested in order, so the entry is read only when its declared size lies
  // between 1 and kMaxWaveBytes.
  const std::string why = size <= 0 ? "puste nagranie"_cp
                          : static_cast<std::size_t>(size) > trv::sound::kMaxWaveBytes
                              ? "nagranie za duże ("_cp + std::to_string(size) + " B)"
                              : RecordingProblem(archive_.ReadEntry(index));
  if (why.empty()) {
    usable = name;
    return usable;
  }
  WriteLog(kLogName, "Podpowiedź głosowa pominięta dla słowa "_cp + word + ": " + why);
  return usable;
}

void CThisScenario::StartSession() {
  CBaseScenario::StartSession();
  drawnPosition_ = 0;
  usedMarks_.fill(false);
}

// With 10 levels and 4 sets, 3 gives group 3 of list 0 and 12 gives group 2 of list 1. Since 14
// gives 0, like the first level, callers that must tell them apart check the range first.
int CThisScenario::MapLevel(int v) {
  const int levelCount = static_cast<int>(material_[0].size());
  const int setCount = static_cast<int>(material_[1].size());
  if (v >= 0 && v < levelCount) {
    settings_.m_iMaterial = 0;
    return v;
  }
  if (v >= levelCount && v < levelCount + setCount) {
    settings_.m_iMaterial = 1;
    return v - levelCount;
  }
  return 0;
}

// The pointer leads into material_ and must not be kept across a reload of that list. An empty
// group is still returned, so callers test Count() as well as null.
trv::CPoziomZirwantelos* CThisScenario::Group(int list, int group) {
  if (list != 0 && list != 1) return nullptr;
  trv::MaterialList& groups = material_[static_cast<std::size_t>(list)];
  if (group < 0 || group >= static_cast<int>(groups.size())) return nullptr;
  return &groups[static_cast<std::size_t>(group)];
}

// Builds two texts, a short reason for the log and DrawFailure and a full sentence for
// MissingMaterial, each worded differently for a group that is absent and one that is empty. The
// result is always false, so DrawTask can return it directly.
bool CThisScenario::NoGroup(int list, int group) {
  const bool exists = Group(list, group) != nullptr;
  std::string what;
  if (exists)
    what = "grupa "_cp + std::to_string(group + 1) + " " + ListName(list) + " jest pusta."_cp;
  else
    what = "brak grupy "_cp + std::to_string(group + 1) + " " + ListName(list) + "."_cp;
  const int levels = static_cast<int>(material_[0].size());
  const int sets = static_cast<int>(material_[1].size());
  std::string message;
  if (settings_.m_bPoziomy) {
    const std::string level = std::to_string(settings_.m_iPoziom + 1);
    message = exists ? "Poziom "_cp + level + " materiału ćwiczenia nie ma żadnej pozycji."_cp
                     : "Materiał ćwiczenia nie ma poziomu "_cp + level + " (poziomów jest "_cp +
                           std::to_string(levels) + ", zestawów "_cp + std::to_string(sets) + ")."_cp;
    message += " Proszę wybrać w ustawieniach inny poziom albo uzupełnić materiał."_cp;
  } else {
    // The category as the panel names it; its number only when the panel has no such item.
    const std::string shown =
        settingsPanel ? settingsPanel->ComboItemText(Combo::Kategoria, group) : std::string();
    const std::string category =
        shown.empty() ? "nr "_cp + std::to_string(group + 1) : "„"_cp + shown + "”"_cp;
    message = exists ? "Zestaw kategorii "_cp + category + " w materiale ćwiczenia nie ma żadnej pozycji."_cp
                     : "Materiał ćwiczenia nie ma zestawu dla kategorii "_cp + category +
                           " (zestawów jest "_cp + std::to_string(sets) + ")."_cp;
    message += " Proszę wybrać w ustawieniach inną kategorię albo uzupełnić materiał."_cp;
  }
  return NoMaterial(what, message);
}

bool CThisScenario::NoMaterial(const std::string& reason, const std::string& message) {
  missingMaterial_ = message;
  return EndTraining(reason);
}

// The log keeps the reason as a sentence, while DrawFailure drops its final full stop: "brak
// poziomu 15." becomes "brak poziomu 15".
bool CThisScenario::EndTraining(const std::string& reason) {
  drawFailure_ = reason;
  if (!drawFailure_.empty() && drawFailure_.back() == '.') drawFailure_.pop_back();
  WriteLog(kLogName, "Brak materiału do losowania: "_cp + reason + " Koniec treningu."_cp);
  return false;
}

// The marks cover positions 0 to 149 only, so a group of 149 items can be used up and one of 150
// cannot. A count of 0 would give true, which is why DrawTask turns empty groups away beforehand.
bool CThisScenario::UsedUp(int count) const {
  if (count >= kMarks) return false;
  for (int k = 0; k < count; ++k)
    if (!usedMarks_[static_cast<std::size_t>(k)]) return false;
  return true;
}

// Returns an unmarked position without marking it; the caller does that. It expects count to be at
// least 1.
int CThisScenario::DrawPosition(int count) {
  const int table = std::min(count, kMarks);
  auto marked = [this](int k) { return usedMarks_[static_cast<std::size_t>(k)]; };
  int unmarked = 0;
  for (int k = 0; k < table; ++k) unmarked += marked(k) ? 0 : 1;
  // Reached from DrawTask only for groups of kMarks items or more, since smaller ones have had
  // their marks cleared by then. Clearing starts the next round over the same 150 positions.
  if (unmarked == 0) {
    usedMarks_.fill(false);
    unmarked = table;
  }
  // Random tries come first, up to 192 for a group of 3 items. The limit guarantees an end even
  // when the few free positions keep being missed.
  for (int tries = 0; tries < kDrawTriesPerItem * table; ++tries) {
    int p = trv::RandomBelow(count);
    // A position beyond the table has no mark, so it is drawn again inside it: in a group of 200,
    // a 170 is replaced by a number from 0 to 149.
    if (p >= kMarks) p = trv::RandomBelow(kMarks);
    if (!marked(p)) return p;
  }
  // The fallback picks the free position number r, counted from 0. With 5 positions, 0 and 2
  // marked and r = 1, position 1 lowers r to 0 and position 3 is returned.
  int r = trv::RandomBelow(unmarked);
  for (int k = 0; k < table; ++k) {
    if (marked(k)) continue;
    if (r-- == 0) return k;
  }
  return 0;
}

void CThisScenario::WriteBack() {
  if (!settingsPanel) return;
  if (settingsPanel->IsChecked(Check::Poziom))
    settingsPanel->SetLevelPosition(settings_.m_iPoziom + 1);
  else
    SetComboInside(*settingsPanel, Combo::Kategoria, settings_.m_iPoziom);
  WriteBackTempo();
}

void CThisScenario::WriteBackTempo() {
  if (settingsPanel) SetComboInside(*settingsPanel, Combo::Szybkosc, settings_.m_iTempo - 1);
}

bool CThisScenario::DrawTask() {
  // Clearing the task and both texts first makes the accessors describe this call, not an earlier
  // one.
  task_.Reset();
  missingMaterial_.clear();
  drawFailure_.clear();
  int a = settings_.m_iMaterial;
  int g = settings_.m_iPoziom;
  if (settings_.m_bPoziomy) {
    // This check has to precede MapLevel, which answers 0 for a number outside both lists and
    // would let the first group be drawn in place of a missing level.
    if (g < 0 || g >= static_cast<int>(material_[0].size() + material_[1].size()))
      return NoMaterial("brak poziomu "_cp + std::to_string(g + 1) + ".",
                        "Materiał ćwiczenia nie ma poziomu "_cp + std::to_string(g + 1) +
                            " (poziomów jest "_cp + std::to_string(material_[0].size()) + ", zestawów "_cp +
                            std::to_string(material_[1].size()) +
                            "). Proszę wybrać w ustawieniach niższy poziom albo uzupełnić materiał."_cp);
    g = MapLevel(g);
  }
  trv::CPoziomZirwantelos* group = Group(a, g);
  if (!group || group->Count() == 0) return NoGroup(a, g);

  // The same group goes on with clean marks; taskRecords and levelMark are not touched on this
  // path.
  if (UsedUp(group->Count()) && levelRuleSuspended_) {
    drawnPosition_ = 0;
    usedMarks_.fill(false);
  } else if (UsedUp(group->Count())) {
    drawnPosition_ = 0;
    bool ok = false;
    // Taken before DecideLevel can change m_iPoziom, so that the failure text names the level just
    // finished.
    const int closed = settings_.m_iPoziom + 1;
    if (settings_.m_bPoziomy) {
      ok = DecideLevel(static_cast<int>(material_[0].size()), settings_);
      // MapLevel may switch m_iMaterial to the other list, so a is read after it.
      g = MapLevel(settings_.m_iPoziom);
      a = settings_.m_iMaterial;
    } else {
      ok = DecideLevel(static_cast<int>(material_[static_cast<std::size_t>(a)].size()), settings_);
      g = settings_.m_iPoziom;
    }
    // An impossible move ends the training with MissingMaterial left empty. The mark tells the
    // direction: after the last of 10 levels the text is "ukończony ostatni poziom (10)", below
    // the first it is "nie ma niższego poziomu niż 1".
    if (!ok) {
      drawFailure_ =
          (levelMark == kMarkUp ? "ukończony ostatni poziom ("_cp : "nie ma niższego poziomu niż "_cp) +
          std::to_string(closed) + (levelMark == kMarkUp ? ")" : "");
      return false;
    }
    // Marks belong to positions, not items: left over from a group of 5, they would hide the first
    // five items of the next group.
    usedMarks_.fill(false);
    // The rule may have changed the group, so the pointer is fetched again and the new group
    // checked like the first one.
    group = Group(a, g);
    if (!group || group->Count() == 0) return NoGroup(a, g);
  }

  const int p = DrawPosition(group->Count());
  usedMarks_[static_cast<std::size_t>(p)] = true;
  drawnPosition_ = p;
  // Done at each draw, so a level reached through the rule shows in the panel with the first task
  // drawn from it.
  WriteBack();
  // Item returns the stored item itself, so the shuffle in SetItem stays in the material while the
  // task works on its own copy.
  task_.SetItem(group->Item(p), settings_.m_iLiczbaSlow);
  return true;
}

void CThisScenario::LogTask(const CWyniki& record, const std::string& givenWord, trv::AnswerWay way,
                            const std::vector<trv::TaskAttempt>& attempts, const std::string& cues) {
  trv::TaskEntry entry;
  entry.sessionId = trv::SessionId(sessionStart);
  entry.attempts = attempts;
  entry.sessionStart = sessionStart;
  entry.time = trv::Now();
  entry.level = record.level;
  entry.category = settings_.m_bPoziomy ? 0 : settings_.m_iPoziom + 1;
  // The right word comes from the current task, not from the record, so the line must be written
  // before the next DrawTask replaces the item.
  entry.rightWord = task_.Name();
  entry.givenWord = givenWord;
  entry.correct = record.correct;
  entry.timedOut = record.timeExceeded != 0;
  entry.corrections = record.corrections;
  entry.reactionTime = record.reactionTime;
  entry.excludedTime = record.excludedTime;
  entry.tempo = settings_.m_iTempo;
  entry.way = way;
  entry.cues = cues;
  trv::WriteTaskEntry(kLogName, entry);
}

// Uses the same entry type as LogTask but leaves the answer members at their defaults. With no
// task record at hand, the level comes from the settings; the session id, made from sessionStart,
// ties the line to the session's tasks.
void CThisScenario::LogSessionEnd(trv::SessionEnd end, const std::string& detail) {
  trv::TaskEntry entry;
  entry.sessionStart = sessionStart;
  entry.sessionId = trv::SessionId(sessionStart);
  entry.time = trv::Now();
  entry.level = settings_.m_iPoziom + 1;
  entry.category = settings_.m_bPoziomy ? 0 : settings_.m_iPoziom + 1;
  entry.tempo = settings_.m_iTempo;
  entry.end = end;
  entry.endDetail = detail;
  trv::WriteTaskEntry(kLogName, entry);
}

void CThisScenario::ReportMissingPictures() {
  // After a failed load a list may be empty, and the report would then cover only part of the
  // material.
  if (!loaded_) return;
  WriteLog(kLogName,
           "Lista brakujących zasobów:"_cp + trv::ListMissingPictures(archive_, material_[0], material_[1]));
}
