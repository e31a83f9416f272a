// Fuzzer of the recordings that speak a word as a cue: the input is the recording's bytes. The
// check never crashes or hangs, and what it accepts is a sound the platform plays, no larger than
// any sound played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Sound.h"
#include "scenario/Cthisscenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string wave(reinterpret_cast<const char*>(data), size);
  const std::string why = CThisScenario::RecordingProblem(wave);
  if (why.empty() && (size == 0 || size > trv::sound::kMaxWaveBytes || !trv::sound::CheckWave(data, size)))
    std::abort();
  return 0;
}
