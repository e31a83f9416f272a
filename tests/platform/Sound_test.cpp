// The dummy audio driver consumes samples in real time, so a sound of several seconds is still
// playing when each check runs; no test waits for a sound to end.
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <cstdint>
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

class SoundTest : public ::testing::Test {
 protected:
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
    bytes.reset();  // nothing reads the image after Stop (AddressSanitizer would see it)
  }
  sound::Stop();  // stopping when nothing plays is harmless
  EXPECT_FALSE(sound::IsPlaying());
}

TEST_F(SoundTest, ASecondSoundCutsOffTheFirst) {
  auto first = std::make_unique<std::string>(MakeWave(20000));
  const std::string second = MakeWave(3000, 11025);
  ASSERT_NE(sound::PlayMemory(first->data(), first->size(), sound::kAsync), 0);
  ASSERT_NE(sound::PlayMemory(second.data(), second.size(), sound::kAsync), 0);
  first->assign(first->size(), '\x55');
  first.reset();  // the first sound no longer reads its bytes
  EXPECT_TRUE(sound::IsPlaying());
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
      {"zero bytes", ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(sound::PlayMemory(good.data(), good.size(), sound::kAsync), 0);
    EXPECT_EQ(sound::PlayMemory(c.bytes.data(), c.bytes.size(), sound::kAsync), 0) << c.what;
    EXPECT_FALSE(sound::IsPlaying()) << c.what;
  }
  EXPECT_EQ(sound::PlayMemory(nullptr, 100, sound::kAsync), 0);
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
