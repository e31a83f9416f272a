// Wave-sound playing over SDL2's audio subsystem: one sound at a time, asynchronous.
// Without a sound device SDL's dummy driver is used, so playing still "works" and reports
// success. Every result follows the platform's rule: nonzero on success, 0 on failure.
#pragma once

#include <cstddef>
#include <string>

namespace trv::sound {

// Flags of the platform's wave-sound call; only these are understood.
inline constexpr unsigned kSync = 0x0000;
inline constexpr unsigned kAsync = 0x0001;
inline constexpr unsigned kNoDefault = 0x0002;
inline constexpr unsigned kMemory = 0x0004;
inline constexpr unsigned kFileName = 0x00020000;

// Plays the WAVE file image at data (size bytes), cutting off any sound that plays. With kAsync
// the call returns at once and the bytes must stay alive and unchanged until the sound ends or
// Stop() is called. A damaged or unsupported image plays nothing and returns 0.
int PlayMemory(const void* data, std::size_t size, unsigned flags);

// Plays the WAVE file at path (read whole at once, so the file may change afterwards).
int PlayFile(const std::string& path, unsigned flags);

// Stops the current sound; after it returns no byte of the previous image is read any more.
void Stop();

// True while a sound is being played.
bool IsPlaying();

}  // namespace trv::sound
