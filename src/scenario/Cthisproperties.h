// CThisProperties: this module's settings record, CBaseProperties plus the choice of material.
#pragma once

#include "scenario/Cbaseproperties.h"

class CThisProperties : public CBaseProperties {
 public:
  // True: levels mode, m_iPoziom runs over the levels (and on over the sets). False: sets mode,
  // tasks come from the set of the chosen category.
  bool m_bPoziomy = false;
  int m_iMaterial = 0;  // material list in use: 0 the levels list, 1 the sets list
};
