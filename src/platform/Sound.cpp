#include "platform/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/Files.h"

namespace trv::sound {

namespace {

// The output format a sound is checked against when no device is open.
constexpr SDL_AudioFormat kCheckFormat = AUDIO_S16SYS;
constexpr int kCheckChannels = 2;
constexpr int kCheckRate = 44100;
// Source bytes fed to the converter at a time (rounded down to whole frames).
constexpr std::size_t kFeedBytes = 16384;

// The samples of one WAVE image in their own format, as SDL_LoadWAV_RW gives them.
struct Wave {
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;  // whole frames only

  Wave() = default;
  Wave(const Wave&) = delete;
  Wave& operator=(const Wave&) = delete;
  ~Wave() { SDL_FreeWAV(samples); }
};

Uint32 ReadLe32(const Uint8* p) {
  return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16 |
         static_cast<Uint32>(p[3]) << 24;
}

void WriteLe32(char* p, Uint32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// SDL allocates a chunk at the length its header claims before it reads it, so a few bytes can
// ask for gigabytes. Every chunk must therefore lie within the image; a data chunk (or the RIFF
// header) that claims more than the image holds, as in a truncated file, is cut to what is there
// in *fixed, and the image to parse becomes *fixed. False with *why set for any other chunk.
bool BoundChunks(const Uint8* b, std::size_t size, std::string& fixed, const Uint8*& use, std::string* why) {
  use = b;
  // SDL also reads an image that lacks the RIFF header and begins with "WAVE".
  std::size_t first = 0;
  if (size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0)
    first = 12;
  else if (size >= 4 && std::memcmp(b, "WAVE", 4) == 0)
    first = 4;
  else
    return true;  // SDL says why
  auto patch = [&](std::size_t at, Uint32 length) {
    if (fixed.empty()) fixed.assign(reinterpret_cast<const char*>(b), size);
    WriteLe32(fixed.data() + at, length);
    use = reinterpret_cast<const Uint8*>(fixed.data());
  };
  if (first == 12 && ReadLe32(b + 4) > size - 8) patch(4, static_cast<Uint32>(size - 8));
  for (std::size_t at = first; at + 8 <= size;) {
    const std::uint64_t length = ReadLe32(b + at + 4);
    const std::size_t room = size - at - 8;
    if (length > room) {
      if (std::memcmp(b + at, "data", 4) != 0) {
        if (why != nullptr) *why = "fragment dźwięku zapowiada więcej bajtów, niż ma plik";
        return false;
      }
      patch(at + 4, static_cast<Uint32>(room));
      break;
    }
    at += 8 + static_cast<std::size_t>(length) + (length & 1);
  }
  return true;
}

// Parses the image; false with *why set when it cannot be played at all.
bool LoadWave(const void* data, std::size_t size, Wave& wave, std::string* why, bool* cut = nullptr) {
  auto fail = [&](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  if (data == nullptr || size == 0) return fail("dźwięk jest pusty");
  if (size > kMaxWaveBytes) return fail("dźwięk ma więcej niż dozwolone 16 MiB");
  std::string fixed;
  const Uint8* image = nullptr;
  if (!BoundChunks(static_cast<const Uint8*>(data), size, fixed, image, why)) return false;
  if (cut != nullptr) *cut = !fixed.empty();
  SDL_RWops* rw = SDL_RWFromConstMem(image, static_cast<int>(size));
  if (rw == nullptr) return fail(SDL_GetError());
  if (SDL_LoadWAV_RW(rw, 1, &wave.spec, &wave.samples, &wave.length) == nullptr)
    return fail(std::string("to nie jest dźwięk WAVE, który SDL umie odczytać: ") + SDL_GetError());
  if (wave.spec.freq < kMinRate || wave.spec.freq > kMaxRate)
    return fail("częstotliwość próbkowania " + std::to_string(wave.spec.freq) +
                " Hz wykracza poza 1000..384000 Hz");
  const Uint32 frame = SDL_AUDIO_BITSIZE(wave.spec.format) / 8 * wave.spec.channels;
  if (frame == 0) return fail("dźwięk nie ma kanałów");
  wave.length -= wave.length % frame;
  if (wave.length == 0) return fail("dźwięk nie ma próbek");
  return true;
}

SDL_AudioStream* NewStream(const Wave& wave, SDL_AudioFormat format, int channels, int rate) {
  return SDL_NewAudioStream(wave.spec.format, wave.spec.channels, wave.spec.freq, format,
                            static_cast<Uint8>(channels), rate);
}

// The one output device and the sound it plays. The device callback converts the sound's
// samples into the device's format a piece at a time; it runs under SDL's device lock, and every
// change below takes that lock, so once a change returns the callback sees only the new state.
class Player {
 public:
  ~Player() {
    if (device_ != 0) {
      Stop();
      SDL_CloseAudioDevice(device_);
    }
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Ready() {
    std::lock_guard<std::mutex> lock(openMutex_);
    if (!tried_) {
      tried_ = true;
      Open();
    }
    return device_ != 0;
  }

  int Play(const void* data, std::size_t size, unsigned flags) {
    Stop();
    if (!Ready()) return 0;
    auto wave = std::make_unique<Wave>();
    if (!LoadWave(data, size, *wave, nullptr)) return 0;
    SDL_AudioStream* stream = NewStream(*wave, spec_.format, spec_.channels, spec_.freq);
    if (stream == nullptr) return 0;
    SDL_LockAudioDevice(device_);
    wave_ = std::move(wave);
    stream_ = stream;
    fed_ = 0;
    flushed_ = false;
    playing_ = true;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    if ((flags & kAsync) == 0) {
      while (IsPlaying()) SDL_Delay(5);
    }
    return 1;
  }

  void Stop() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    playing_ = false;
    std::unique_ptr<Wave> wave = std::move(wave_);
    SDL_AudioStream* stream = stream_;
    stream_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    if (stream != nullptr) SDL_FreeAudioStream(stream);
  }

  std::size_t Render(void* out, std::size_t bytes) {
    if (device_ == 0 || bytes > static_cast<std::size_t>(INT32_MAX)) {
      std::memset(out, 0, bytes);
      return bytes;
    }
    SDL_LockAudioDevice(device_);
    Fill(static_cast<Uint8*>(out), static_cast<int>(bytes));
    SDL_UnlockAudioDevice(device_);
    return bytes;
  }

  std::size_t HeldBytes() {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    std::size_t held = 0;
    if (wave_ != nullptr)
      held = wave_->length + static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream_)));
    SDL_UnlockAudioDevice(device_);
    return held;
  }

  bool IsPlaying() {
    if (device_ == 0) return false;
    SDL_LockAudioDevice(device_);
    const bool playing = playing_;
    SDL_UnlockAudioDevice(device_);
    return playing;
  }

 private:
  static void Callback(void* self, Uint8* out, int len) { static_cast<Player*>(self)->Fill(out, len); }

  void Fill(Uint8* out, int len) {
    int n = 0;
    if (playing_ && stream_ != nullptr) {
      const Uint32 frame = SDL_AUDIO_BITSIZE(wave_->spec.format) / 8 * wave_->spec.channels;
      const int outFrame = SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels;
      for (int available; (available = SDL_AudioStreamAvailable(stream_)) < len && !flushed_;) {
        if (fed_ < wave_->length) {
          // About as many source frames as the missing output needs, so that a low rate does not
          // fill the converter with seconds of output at once.
          const double missing = static_cast<double>(len - available) / outFrame;
          const double frames = missing * wave_->spec.freq / spec_.freq + 1;
          const Uint32 piece = static_cast<Uint32>(std::min<double>(kFeedBytes / frame, frames)) * frame;
          const Uint32 take = std::min(std::max(piece, frame), wave_->length - fed_);
          if (SDL_AudioStreamPut(stream_, wave_->samples + fed_, static_cast<int>(take)) != 0)
            fed_ = wave_->length;
          else
            fed_ += take;
        } else {
          SDL_AudioStreamFlush(stream_);
          flushed_ = true;
        }
      }
      n = std::max(0, SDL_AudioStreamGet(stream_, out, len));
      if (n < len && flushed_ && SDL_AudioStreamAvailable(stream_) == 0) playing_ = false;
    }
    if (n < len) std::memset(out + n, silence_, static_cast<std::size_t>(len - n));
  }

  bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Player::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    spec_ = have;
    silence_ = have.silence;
    initialised_ = true;
    return true;
  }

  void Open() {
    if (OpenDevice()) return;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    OpenDevice();
  }

  std::mutex openMutex_;
  bool tried_ = false;
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  Uint8 silence_ = 0;
  // Guarded by the device lock.
  std::unique_ptr<Wave> wave_;
  SDL_AudioStream* stream_ = nullptr;
  Uint32 fed_ = 0;  // bytes of wave_'s samples given to stream_
  bool flushed_ = false;
  bool playing_ = false;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

int PlayMemory(const void* data, std::size_t size, unsigned flags) {
  return ThePlayer().Play(data, size, flags);
}

int PlayFile(const std::string& path, unsigned flags) {
  ThePlayer().Stop();
  std::string image;
  if (path.empty() || !ReadFile(path, image, kMaxWaveBytes)) return 0;
  return ThePlayer().Play(image.data(), image.size(), flags);
}

bool CheckWave(const void* data, std::size_t size, std::string* why, std::string* partial) {
  Wave wave;
  bool cut = false;
  if (!LoadWave(data, size, wave, why, &cut)) return false;
  if (partial != nullptr)
    *partial = cut ? "dźwięk zapowiada więcej bajtów, niż ma plik; zagra tyle, ile jest" : "";
  SDL_AudioStream* stream = NewStream(wave, kCheckFormat, kCheckChannels, kCheckRate);
  if (stream == nullptr) {
    if (why != nullptr) *why = std::string("SDL nie umie przekształcić dźwięku: ") + SDL_GetError();
    return false;
  }
  SDL_FreeAudioStream(stream);
  return true;
}

void Stop() { ThePlayer().Stop(); }

std::size_t Render(void* out, std::size_t bytes) { return ThePlayer().Render(out, bytes); }

std::size_t HeldBytes() { return ThePlayer().HeldBytes(); }

bool IsPlaying() { return ThePlayer().IsPlaying(); }

}  // namespace trv::sound
