// Wave-sound playing over SDL2's audio subsystem: one sound at a time, asynchronous.
// Without a sound device SDL's dummy driver is used, so playing still "works" and reports
// success. Every result follows the platform's rule: nonzero on success, 0 on failure.
//
// A sound keeps its own format: the service holds the WAVE's samples as they are (about the size
// of the image) and converts them to the device's format a little at a time while they play, so
// a long sound at a low rate costs no more memory than its file. Nothing of the caller's bytes is
// read after a call returns.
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

// The largest WAVE image played: 16 MiB, over 90 seconds of 44.1 kHz 16-bit stereo and far more
// than any prompt or ping. The sample rates played lie within kMinRate..kMaxRate: below 1 kHz no
// speech is left to hear, and there the converter's look-ahead alone would hold megabytes of
// output for a sound of a few bytes; 384 kHz is the highest rate audio hardware offers.
inline constexpr std::size_t kMaxWaveBytes = 16 * 1024 * 1024;
inline constexpr int kMinRate = 1000;
inline constexpr int kMaxRate = 384000;

// Plays the WAVE file image at data (size bytes), cutting off any sound that plays. The samples
// are copied before the call returns. With kAsync the call returns at once and the sound plays
// on; without it the call returns when the sound has ended. A damaged or unsupported image (one
// over kMaxWaveBytes, a rate outside kMinRate..kMaxRate or one SDL cannot convert included) plays
// nothing and returns 0; the sound before it is stopped all the same.
int PlayMemory(const void* data, std::size_t size, unsigned flags);

// Plays the WAVE file at path (read whole at once, so the file may change afterwards); a file that
// is not a regular one or is over kMaxWaveBytes plays nothing and returns 0.
int PlayFile(const std::string& path, unsigned flags);

// Whether PlayMemory would play the image; false with *why set (one line of Polish, for trv-pack
// check) when not.
// A sound cut short (its header claims more bytes than the image holds) plays what is there;
// *partial, when given, then says so and is empty otherwise. Needs no sound device.
bool CheckWave(const void* data, std::size_t size, std::string* why = nullptr,
               std::string* partial = nullptr);

// Stops the current sound.
void Stop();

// Takes the next bytes of the current sound as the device would receive them (in the device's
// format: 16-bit stereo at 44.1 kHz on the dummy driver), silence where the sound has ended or nothing plays;
// the sound moves on by as much. For checking what a sound sounds like without listening. Returns bytes.
std::size_t Render(void* out, std::size_t bytes);

// Bytes held for the current sound: its samples and the converted bytes waiting to be played
// (not SDL's small working buffers); 0 when none plays.
std::size_t HeldBytes();

// True while a sound is being played.
bool IsPlaying();

}  // namespace trv::sound
