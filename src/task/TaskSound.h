// TaskSound: the spoken prompts and pings of a task, and the archive entries that hold them
// (Windows-1250 names).
#pragma once

#include <string>

enum class TaskSound {
  kInstruction,  // "Proszę wybrać właściwą nazwę."
  kRight,        // the ping for a right answer
  kWrong,        // the ping for a wrong one
  kCorrection,   // "proszę poprawić"
  kRightAnswer,  // "prawidłowe wykonanie": the right answer is shown
  kTimeOver,     // "minął czas"
};

// The archive entry of sound.
std::string SoundFile(TaskSound sound);
