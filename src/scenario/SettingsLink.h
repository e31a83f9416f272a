// CSettingsLink: how the scenario reaches the settings panel without knowing any widget. The
// settings panel implements it over its real controls; tests implement it with plain values.
// The scenario never owns a link: CBaseScenario::settingsPanel points at one that the caller
// (ShowExerForm) keeps alive for as long as it is set.
//
// Controls are named by the enumerations below; ControlName() gives each one's name on the panel
// without the module prefix ("CkPoziom", "ECzasTreningu", "CBKategoria", ...).
#pragma once

#include <string>

namespace trv {

class CSettingsLink {
 public:
  enum class Check {
    Poziom,                   // CkPoziom: levels mode
    Zestawy,                  // CkZestawy: sets mode
    CzasTreningu,             // CkCzasTreningu: training time limit on
    CzasReakcji,              // CkCzasReakcji: reaction time limit on
    LiczbaPoprawek,           // CkLiczbaPoprawek: corrections on
    Klawiatura,               // CkKlawiatura
    Panel,                    // CkPanel
    Mysz,                     // CkMysz
    Ekran,                    // CkEkran
    InformacjaWzrokowa,       // CkInformacjaWzrokowa
    InformacjaSluchowa,       // CkInformacjaSluchowa
    InformacjaZmianyPoziomu,  // CkInformacjaZmianyPoziomu
  };
  enum class Edit { CzasTreningu, CzasReakcji, LiczbaPoprawek, PoziomNizszy, PoziomWyzszy };
  enum class Combo { Kategoria, InfoPanel, Szybkosc };

  virtual ~CSettingsLink() = default;

  virtual bool IsChecked(Check box) const = 0;
  // The edit's text as shown, Windows-1250.
  virtual std::string EditText(Edit edit) const = 0;
  // UDPoziom's position (the starting level, from 1).
  virtual int LevelPosition() const = 0;
  virtual void SetLevelPosition(int position) = 0;
  // The selected item's index (-1 when none) and the number of items.
  virtual int ComboIndex(Combo combo) const = 0;
  virtual int ComboCount(Combo combo) const = 0;
  virtual void SetComboIndex(Combo combo, int index) = 0;
  // The text of item index as the panel shows it (Windows-1250); empty when there is no such
  // item or the link knows no texts.
  virtual std::string ComboItemText(Combo /*combo*/, int /*index*/) const { return {}; }
  // Shows text (Windows-1250) in a plain message box and returns when it is closed.
  virtual void ShowMessage(const std::string& text) = 0;
  // The settings snapshot: every value of the panel as "name=value; " pairs sorted by name
  // (ParamsToText(CollectParams(panel))).
  virtual std::string SnapshotText() const = 0;

  // The group of cues and difficulty. A panel without it reads as its defaults: no cue, four
  // words, a cued right answer counted as right.
  struct CueSettings {
    std::string cues;  // the cues switched on in their order, as CueLetters
    int words = 4;     // 2, 3 or 4
    bool cuedCountsRight = true;
  };
  virtual CueSettings Cues() const { return {}; }
};

// The letters of the cues, as the settings and the task file name them.
inline constexpr char kCueHear = 'h';    // the word spoken from its recording
inline constexpr char kCueLetter = 'l';  // the next letter of the word shown in the slot
inline constexpr char kCueFewer = 'f';   // one wrong word taken away

const char* ControlName(CSettingsLink::Check box);
const char* ControlName(CSettingsLink::Edit edit);
const char* ControlName(CSettingsLink::Combo combo);

}  // namespace trv
