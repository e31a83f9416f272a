#include "platform/Sound.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Files.h"

namespace trv::sound {

namespace {

// The one output device and the samples it plays, already in the device's format. The device
// callback reads `samples` under SDL's device lock; every change below takes that lock, so once
// a change returns the callback sees only the new state.
class Player {
 public:
  ~Player() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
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
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX) || !Ready()) return 0;
    std::vector<Uint8> pcm;
    if (!Decode(data, size, pcm) || pcm.empty()) return 0;
    SDL_LockAudioDevice(device_);
    samples_ = std::move(pcm);
    position_ = 0;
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
    std::vector<Uint8>().swap(samples_);
    position_ = 0;
    SDL_UnlockAudioDevice(device_);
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
    std::size_t want = static_cast<std::size_t>(len);
    std::size_t n = 0;
    if (playing_) {
      n = std::min(want, samples_.size() - position_);
      std::memcpy(out, samples_.data() + position_, n);
      position_ += n;
      if (position_ >= samples_.size()) playing_ = false;
    }
    if (n < want) std::memset(out + n, silence_, want - n);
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

  // Parses the WAVE image and converts its samples to the device's format.
  bool Decode(const void* data, std::size_t size, std::vector<Uint8>& pcm) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return false;
    bool ok = false;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, spec_.format, spec_.channels, spec_.freq);
    if (stream) {
      ok = SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
           SDL_AudioStreamFlush(stream) == 0;
      const int available = ok ? SDL_AudioStreamAvailable(stream) : 0;
      if (ok && available > 0) {
        pcm.resize(static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(stream, pcm.data(), available);
        ok = got >= 0;
        pcm.resize(ok ? static_cast<std::size_t>(got) : 0);
      }
      SDL_FreeAudioStream(stream);
    }
    SDL_FreeWAV(buffer);
    return ok;
  }

  std::mutex openMutex_;
  bool tried_ = false;
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  Uint8 silence_ = 0;
  // Guarded by the device lock.
  std::vector<Uint8> samples_;
  std::size_t position_ = 0;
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
  if (path.empty() || !ReadFile(path, image)) return 0;
  return ThePlayer().Play(image.data(), image.size(), flags);
}

void Stop() { ThePlayer().Stop(); }

bool IsPlaying() { return ThePlayer().IsPlaying(); }

}  // namespace trv::sound
