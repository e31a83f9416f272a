// Fuzzer of sound playing: the input is a WAVE image, played from memory on SDL's dummy driver,
// then drawn on through the converter as the device would draw it. CheckWave must agree with
// what PlayMemory does, and what the service holds stays bounded by the image's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace sound = trv::sound;
  const bool playable = sound::CheckWave(data, size);
  const int played = sound::PlayMemory(data, size, sound::kAsync | sound::kMemory);
  if ((played != 0) != playable) std::abort();
  // Samples decoded from an image are at most four times its size (8-bit A-law or mu-law to
  // 16 bits, ADPCM to 16 bits); the converted bytes waiting are a little more than one draw.
  if (sound::HeldBytes() > 4 * size + (1 << 18)) std::abort();
  std::vector<std::uint8_t> out(16384);
  for (int i = 0; i < 4; ++i) sound::Render(out.data(), out.size());
  if (sound::HeldBytes() > 4 * size + (1 << 18)) std::abort();
  sound::Stop();
  if (sound::IsPlaying()) std::abort();
  return 0;
}
