// CBaseProperties: the settings record that every exercise module shares. It has no stored form:
// the settings panel's controls hold the settings, and the scenario reads them into this record
// at the start of every session (PropertiesFromForm). Integers are signed 32-bit; kNoLimit in
// the two time fields stands for "no limit".
#pragma once

class CBaseProperties {
 public:
  // Minutes (23 hours) that stand for a switched-off training or reaction time limit.
  static constexpr int kNoLimit = 1380;

  // Moves m_iPoziom up by one within a list of groupCount groups. False, and nothing changes,
  // when m_iPoziom is already at groupCount - 1 or above.
  bool LevelUp(int groupCount);
  // Moves m_iPoziom down by one. False, and nothing changes, when m_iPoziom is below 1.
  bool LevelDown();

  int m_iPoziom = 0;                 // current level from 0; in sets mode the current set (category)
  int m_iKategoria = 0;              // category chosen on the panel, from 0
  int m_iCzasTreningu = 30;          // training time in minutes; kNoLimit: none
  int m_iCzasReakcji = 3;            // time for one task in minutes; kNoLimit: none
  int m_iLiczbaPoprawek = 2;         // corrections allowed per task
  bool m_bAnaliza = false;           // analysis display; always off in this module
  bool m_bOcena = true;              // immediate evaluation; always on in this module
  bool m_bInfWzrokowa = false;       // visual feedback
  bool m_bInfSluchowa = true;        // auditory feedback
  int m_iProgNizszy = 60;            // percent of right answers below which the level drops
  int m_iProgWyzszy = 80;            // percent of right answers for moving up
  bool m_bKlawiatura = true;         // keyboard input
  bool m_bPanel = false;             // input through the control bar's buttons
  bool m_bMysz = false;              // mouse input
  bool m_bEkran = false;             // touch-screen input
  bool m_bInfZmianyPoziomu = false;  // announce level changes
  int m_iInfoPanel = 1;              // control bar shows 0 nothing, 1 the level, 2 everything
  int m_iTempo = 1;                  // 1 slow, 2 normal, 3 fast
};
