/*
 * Maps each prompt to its archive entry, with the Polish names converted to Windows-1250 by the
 * _cp suffix.
 */
#include "task/TaskSound.h"

#include "platform/Cp1250.h"

std::string SoundFile(TaskSound sound) {
  switch (sound) {
    case TaskSound::kInstruction:
      return "Proszę wybrać właściwą nazwę.wav"_cp;
    case TaskSound::kRight:
      return "_ping_dobrze.wav";
    case TaskSound::kWrong:
      return "_ping_zle.wav";
    case TaskSound::kCorrection:
      return "proszę poprawić.wav"_cp;
    case TaskSound::kRightAnswer:
      return "prawidłowe wykonanie.wav"_cp;
    case TaskSound::kTimeOver:
      return "minął czas.wav"_cp;
  }
  // A value outside the enumeration gives an empty name.
  return "";
}
