/*
 * Steps the current level by one and refuses a move past either end.
 */
#include "scenario/Cbaseproperties.h"

bool CBaseProperties::LevelUp(int groupCount) {
  if (m_iPoziom >= groupCount - 1) return false;
  ++m_iPoziom;
  return true;
}

bool CBaseProperties::LevelDown() {
  if (m_iPoziom < 1) return false;
  --m_iPoziom;
  return true;
}
