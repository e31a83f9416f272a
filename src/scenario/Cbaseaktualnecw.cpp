/*
 * Returns a task record to its starting state and restarts its clock.
 */
#include "scenario/Cbaseaktualnecw.h"

// A derived Reset cannot run during base construction, so derived classes reset their own part.
CBaseAktualneCw::CBaseAktualneCw() { CBaseAktualneCw::Reset(); }

void CBaseAktualneCw::Reset() {
  state = 0;
  timeExceeded = 0;
  countdown = 0;
  pauseCount = 0;
  savedState = 0;
  savedCountdown = 0;
  correct = false;
  correctionsUsed = 0;
  tickCount = 0;
  startTime = trv::Monotonic();
  excludedTime = 0;
  savedInfoText.clear();
}
