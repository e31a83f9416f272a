// CThisProperties: this module's settings record, CBaseProperties plus the choice of material.
#pragma once

#include <string>

#include "scenario/Cbaseproperties.h"

class CThisProperties : public CBaseProperties {
 public:
  // True: levels mode, m_iPoziom runs over the levels (and on over the sets). False: sets mode,
  // tasks come from the set of the chosen category.
  bool m_bPoziomy = false;
  int m_iMaterial = 0;  // material list in use: 0 the levels list, 1 the sets list

  // Cues and difficulty (all off at their defaults, which give the plain exercise).
  int m_iLiczbaSlow = 4;            // words offered per task: 2, 3 or 4
  std::string m_sPodpowiedzi;       // the cues switched on, in the order they are given (CueLetters)
  bool m_bPodpowiedzDobrze = true;  // a right answer after a cue counts as right (results, level rule)
};
