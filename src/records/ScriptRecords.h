// The two records the module shares with its host, in their fixed binary layouts.
//
// SCRIPT_INIT (160 bytes) describes the module: three zero-padded Windows-1250 texts.
// TRN_RESULTS (112 bytes, little-endian, natural alignment) carries the results of a session, of
// one closed level, or of the snapshot shown during a pause. Times of day and spans are days as
// 64-bit reals; reaction times are seconds as 32-bit reals.
//
// Script and Props are 4-byte text slots: the address of zero-terminated Windows-1250 bytes that
// the module keeps in memory below 4 GiB, or 0 for an empty text. A host reads them with
// TrnText() during the callback only; the module clears the record right after it returns.
#pragma once

#include <cstddef>
#include <cstdint>

struct SCRIPT_INIT {
  char szCategory[50];
  char szTitle[80];
  char szId[30];
};

struct TRN_RESULTS {
  double DateTime;          // when the record was reset: the session's start
  double WorkTime;          // span from the start to the end of the session
  double PauseTime;         // total pause time
  std::int32_t HostArg1;    // first number given to ShowExerForm, unchanged
  std::int32_t HostArg2;    // second number given to ShowExerForm, unchanged
  std::int32_t LevelStart;  // lowest closed level (from 1); 100 when none
  std::int32_t LevelStop;   // last closed level (from 1); 0 when none
  std::int32_t Correct;
  std::int32_t Incorrect;  // timed-out tasks included
  std::int32_t Total;
  std::int32_t TimeExp;  // tasks whose reaction time ran out
  std::int32_t Pauses;
  std::int32_t Presentations;  // part of the shared layout; this module never repeats a prompt: 0
  std::int32_t Corrections;
  float Score;           // performance index
  float MinReaction;     // seconds
  float MaxReaction;     // seconds
  float MeanReaction;    // seconds
  std::uint32_t Script;  // text slot, empty in this module
  std::uint32_t Props;   // text slot: the settings snapshot
  std::uint32_t reserved0;
  double Percent;  // 99.0 when Total >= 3, else 0.0
  bool UsrBreak;   // the session was ended with Esc
  std::uint8_t reserved1[7];
};

static_assert(sizeof(SCRIPT_INIT) == 160);
static_assert(offsetof(SCRIPT_INIT, szCategory) == 0);
static_assert(offsetof(SCRIPT_INIT, szTitle) == 50);
static_assert(offsetof(SCRIPT_INIT, szId) == 130);

static_assert(sizeof(TRN_RESULTS) == 112);
static_assert(offsetof(TRN_RESULTS, DateTime) == 0);
static_assert(offsetof(TRN_RESULTS, WorkTime) == 8);
static_assert(offsetof(TRN_RESULTS, PauseTime) == 16);
static_assert(offsetof(TRN_RESULTS, HostArg1) == 24);
static_assert(offsetof(TRN_RESULTS, HostArg2) == 28);
static_assert(offsetof(TRN_RESULTS, LevelStart) == 32);
static_assert(offsetof(TRN_RESULTS, LevelStop) == 36);
static_assert(offsetof(TRN_RESULTS, Correct) == 40);
static_assert(offsetof(TRN_RESULTS, Incorrect) == 44);
static_assert(offsetof(TRN_RESULTS, Total) == 48);
static_assert(offsetof(TRN_RESULTS, TimeExp) == 52);
static_assert(offsetof(TRN_RESULTS, Pauses) == 56);
static_assert(offsetof(TRN_RESULTS, Presentations) == 60);
static_assert(offsetof(TRN_RESULTS, Corrections) == 64);
static_assert(offsetof(TRN_RESULTS, Score) == 68);
static_assert(offsetof(TRN_RESULTS, MinReaction) == 72);
static_assert(offsetof(TRN_RESULTS, MaxReaction) == 76);
static_assert(offsetof(TRN_RESULTS, MeanReaction) == 80);
static_assert(offsetof(TRN_RESULTS, Script) == 84);
static_assert(offsetof(TRN_RESULTS, Props) == 88);
static_assert(offsetof(TRN_RESULTS, Percent) == 96);
static_assert(offsetof(TRN_RESULTS, UsrBreak) == 104);

// The text a slot of TRN_RESULTS refers to; "" for an empty slot.
inline const char* TrnText(std::uint32_t slot) {
  return slot ? reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)) : "";
}
