// The dummy audio driver consumes samples in real time, so a sound of several seconds is still
// playing when each check runs; no test waits for a sound to end.
#include "platform/Sound.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/PlatformTestUtil.h"

namespace {

namespace sound = trv::sound;

std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A PCM WAVE file image of the given length.
std::string MakeWave(int milliseconds, int rate = 8000, int channels = 1, int bits = 16) {
  const int block = channels * bits / 8;
  const std::uint32_t frames =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * milliseconds / 1000);
  const std::uint32_t dataBytes = frames * block;
  std::string w = "RIFF" + Le(36 + dataBytes, 4) + "WAVE" + "fmt " + Le(16, 4);
  w += Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
  w += "data" + Le(dataBytes, 4);
  for (std::uint32_t i = 0; i < dataBytes; ++i) w += static_cast<char>(i * 7);
  return w;
}

// A 16-bit mono WAVE whose samples all hold value.
std::string MakeConstantWave(std::uint32_t r, std::uint32_t samples, std::int16_t value) {
  std::string w = "RIFF" + Le(36 + samples * 2, 4) + "WAVE" + "fmt " + Le(16, 4);
  w += Le(1, 2) + Le(1, 2) + Le(r, 4) + Le(r * 2, 4) + Le(2, 2) + Le(16, 2);
  w += "data" + Le(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) w += Le(static_cast<std::uint16_t>(value), 2);
  return w;
}

// Whether the next samples the device would get all lie within tolerance of value (SDL converts
// through floats, so a sample may come out one step off).
bool AllHeard(std::int16_t value, std::size_t samples = 4096, int tolerance = 2) {
  std::vector<std::int16_t> heard(samples);
  sound::Render(heard.data(), heard.size() * sizeof(std::int16_t));
  for (std::int16_t s : heard)
    if (std::abs(s - value) > tolerance) return false;
  return true;
}

#if !defined(__SANITIZE_ADDRESS__)  // the address-space limit cannot hold the sanitizer
// Plays wave in a child process whose address space may grow by 256 MiB only, and ends it with
// status 0 when the sound played and cost no more than its own size. SDL allocates a chunk at
// its declared size before reading it, so a claim of gigabytes fails there unless it is bounded.
[[noreturn]] void PlayWithinAddressSpace(const std::string& wave) {
  sound::Stop();  // what the parent played is released first
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
  setrlimit(RLIMIT_AS, &limit);
  const bool played = sound::PlayMemory(wave.data(), wave.size(), sound::kAsync) != 0;
  std::exit(played && sound::HeldBytes() <= wave.size() ? 0 : 1);
}
#endif

// SDL's audio thread runs while a sound plays, and a child forked beside it may inherit one of its
// locks held; the address-space children therefore start afresh by running this program again.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { sound::Stop(); }
};

TEST_F(SoundTest, AWaveFromMemoryPlaysUntilStopped) {
  EXPECT_FALSE(sound::IsPlaying());
  for (const std::string& wave :
       {MakeWave(5000), MakeWave(5000, 22050, 2, 8), MakeWave(5000, 44100, 2, 16)}) {
    auto bytes = std::make_unique<std::string>(wave);
    EXPECT_NE(sound::PlayMemory(bytes->data(), bytes->size(), sound::kAsync | sound::kMemory), 0);
    EXPECT_TRUE(sound::IsPlaying());
    sound::Stop();
    EXPECT_FALSE(sound::IsPlaying());
    EXPECT_TRUE(AllHeard(0));  // silence once stopped
  }
  sound::Stop();  // stopping when nothing plays is harmless
  EXPECT_FALSE(sound::IsPlaying());
}

// What plays is a copy: the caller's bytes may change or go once the call returns. At 44.1 kHz
// mono the device's stereo samples are the sound's own, give or take the rounding of SDL's
// conversion through floats.
TEST_F(SoundTest, ASoundPlaysItsOwnCopyAndASecondCutsOffTheFirst) {
  auto first = std::make_unique<std::string>(MakeConstantWave(44100, 441000, 0x1111));
  ASSERT_NE(sound::PlayMemory(first->data(), first->size(), sound::kAsync), 0);
  first->assign(first->size(), '\x55');
  first.reset();
  EXPECT_TRUE(AllHeard(0x1111));
  auto second = std::make_unique<std::string>(MakeConstantWave(44100, 441000, 0x2222));
  ASSERT_NE(sound::PlayMemory(second->data(), second->size(), sound::kAsync), 0);
  second.reset();
  EXPECT_TRUE(AllHeard(0x2222));
  EXPECT_TRUE(sound::IsPlaying());
}

// A long sound at a low rate is converted while it plays: what the service holds stays near the
// file's size (converted up front it would be 88 times larger) and it sounds as it should.
TEST_F(SoundTest, ALowRateSoundPlaysWithinAboutItsOwnSize) {
  const std::string wave = MakeConstantWave(1000, 500000, 0x3333);  // 1 MB, over 8 minutes
  ASSERT_NE(sound::PlayMemory(wave.data(), wave.size(), sound::kAsync), 0);
  EXPECT_LE(sound::HeldBytes(), wave.size() + wave.size() / 4);
  std::vector<std::int16_t> heard(44100 * 2);  // one second, past the resampler's start
  sound::Render(heard.data(), heard.size() * 2);
  EXPECT_TRUE(AllHeard(0x3333, 8192, 64));  // resampling ripples a little
  EXPECT_LE(sound::HeldBytes(), wave.size() + wave.size() / 4);
  EXPECT_TRUE(sound::IsPlaying());
}

// Rates outside 1 kHz to 384 kHz play nothing, as a damaged sound does; the ends still play.
TEST_F(SoundTest, SampleRatesOutsideTheRangePlayNothing) {
  struct Case {
    std::uint32_t rate;
    bool plays;
  } cases[] = {{1000, true}, {8000, true},    {384000, true},      {999, false},       {1, false},
               {0, false},   {384001, false}, {0x7FFFFFFF, false}, {0xFFFFFFFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::string wave = MakeConstantWave(c.rate, 4000, 0x1000);
    EXPECT_EQ(sound::PlayMemory(wave.data(), wave.size(), sound::kAsync) != 0, c.plays);
    EXPECT_EQ(sound::IsPlaying(), c.plays);
    EXPECT_EQ(sound::CheckWave(wave.data(), wave.size()), c.plays);
  }
}

TEST_F(SoundTest, ADamagedWaveReturnsZeroAndStopsTheCurrentSound) {
  const std::string good = MakeWave(5000);
  std::string wrongMagic = good;
  wrongMagic.replace(0, 4, "RIFX");
  std::string notWave = good;
  notWave.replace(8, 4, "AVI ");
  std::string badFormat = good;
  badFormat.replace(20, 2, Le(0x55, 2));  // MP3 in a WAVE: not PCM
  std::string noChannels = good;
  noChannels.replace(22, 2, Le(0, 2));
  std::string fmtTooLong = good;
  fmtTooLong.replace(16, 4, Le(0x7FFFFFF0, 4));
  std::mt19937 random(1250);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated header", good.substr(0, 30)},
      {"only RIFF", "RIFF"},
      {"wrong magic", wrongMagic},
      {"not WAVE", notWave},
      {"unknown encoding", badFormat},
      {"zero channels", noChannels},
      {"random bytes", noise},
      {"a format chunk longer than the file", fmtTooLong},
      {"zero bytes", ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(sound::PlayMemory(good.data(), good.size(), sound::kAsync), 0);
    EXPECT_EQ(sound::PlayMemory(c.bytes.data(), c.bytes.size(), sound::kAsync), 0) << c.what;
    EXPECT_FALSE(sound::IsPlaying()) << c.what;
  }
  EXPECT_EQ(sound::PlayMemory(nullptr, 100, sound::kAsync), 0);
}

// SDL allocates a chunk at the size its header claims; a data chunk that claims gigabytes in a
// short file plays the samples that are there, and costs no more than they do.
TEST_F(SoundTest, ADataChunkClaimingMoreThanTheFileHoldsPlaysWhatIsThere) {
  std::string wave = MakeConstantWave(44100, 441000, 0x0444);
  wave.replace(40, 4, Le(0xF0000000, 4));
  ASSERT_NE(sound::PlayMemory(wave.data(), wave.size(), sound::kAsync), 0);
  EXPECT_LE(sound::HeldBytes(), wave.size());
  EXPECT_TRUE(AllHeard(0x0444));
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EXIT(PlayWithinAddressSpace(wave), ::testing::ExitedWithCode(0), "");
#endif
}

// SDL also takes an image without its RIFF header, beginning with "WAVE"; the same bound holds.
TEST_F(SoundTest, AHeaderlessWaveClaimingHugeDataIsBoundedToo) {
  std::string wave = MakeConstantWave(44100, 44100, 0x0555).substr(8);
  wave.replace(32, 4, Le(0xFFFFFFF0, 4));
  ASSERT_EQ(wave.substr(28, 4), "data");
  ASSERT_NE(sound::PlayMemory(wave.data(), wave.size(), sound::kAsync), 0);
  EXPECT_LE(sound::HeldBytes(), wave.size());
  EXPECT_TRUE(AllHeard(0x0555));
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EXIT(PlayWithinAddressSpace(wave), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(SoundTest, AWaveFileByPath) {
  platform_test::TempDir dir;
  platform_test::WriteFile(dir / "ping.wav", MakeWave(5000));
  platform_test::WriteFile(dir / "broken.wav", "RIFF....WAVEfmt ");
  EXPECT_NE(sound::PlayFile(dir / "ping.wav", sound::kAsync | sound::kFileName), 0);
  EXPECT_TRUE(sound::IsPlaying());
  platform_test::WriteFile(dir / "ping.wav", "overwritten while it plays");
  EXPECT_TRUE(sound::IsPlaying());
  EXPECT_EQ(sound::PlayFile(dir / "missing.wav", sound::kAsync), 0);
  EXPECT_FALSE(sound::IsPlaying());
  EXPECT_EQ(sound::PlayFile(dir / "broken.wav", sound::kAsync), 0);
  EXPECT_EQ(sound::PlayFile(dir.path(), sound::kAsync), 0);
  EXPECT_EQ(sound::PlayFile("", sound::kAsync), 0);
}

}  // namespace
