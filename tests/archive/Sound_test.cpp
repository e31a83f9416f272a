// Sounds from the archive. The dummy audio driver plays in real time, so a sound of half a
// minute is still playing when each check runs; no test waits for a sound to end.
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "common/TestFiles.h"
#include "platform/Cp1250.h"

namespace {

using archive_test::TempDir;
namespace sound = trv::sound;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(trv::WriteArchiveFile(path_, {{"dobrze.wav", archive_test::MakeWave(30000)},
                                              {"proszę poprawić.wav"_cp, archive_test::MakeWave(60000)},
                                              {"zly.wav", "RIFF but nothing else"}}));
  }
  void TearDown() override { sound::Stop(); }
  TempDir dir_;
  std::string path_ = dir_ / "a.dat";
};

TEST_F(SoundTest, PlayFindsTheEntryAndPlaysIt) {
  RESDATFILE archive(path_);
  EXPECT_NE(archive.Play("PROSZĘ POPRAWIĆ.WAV"_cp, sound::kAsync, false), 0);
  EXPECT_TRUE(sound::IsPlaying());
  EXPECT_EQ(archive.Play("brak.wav", sound::kAsync, false), -1);
  EXPECT_TRUE(sound::IsPlaying());  // a name not found plays nothing and stops nothing
}

// A sound played again comes from what the reader kept; a damaged one is read every time.
TEST_F(SoundTest, ASoundIsReadOnceWhileItIsKept) {
  RESDATFILE archive(path_);
  const long long size = archive.Entries()[archive.Find("dobrze.wav")].size;
  for (std::size_t budget : {std::size_t{0}, RESDATFILE::kCacheBytes}) {
    archive.Cache().SetBudget(budget);
    ASSERT_NE(archive.Play("dobrze.wav", sound::kAsync, false), 0);
    test_support::ReadMeter meter;
    ASSERT_NE(archive.Play("dobrze.wav", sound::kAsync, false), 0);
    EXPECT_EQ(meter.Bytes(), budget == 0 ? size : 0) << budget;
  }
  EXPECT_EQ(archive.Play("zly.wav", sound::kAsync, false), 0);
  test_support::ReadMeter meter;
  EXPECT_EQ(archive.Play("zly.wav", sound::kAsync, false), 0);
  EXPECT_GT(meter.Bytes(), 0);
}

TEST_F(SoundTest, ADamagedSoundReturnsZeroAfterStoppingTheOneBefore) {
  RESDATFILE archive(path_);
  ASSERT_NE(archive.Play("dobrze.wav", sound::kAsync, false), 0);
  ASSERT_TRUE(sound::IsPlaying());
  EXPECT_EQ(archive.Play("zly.wav", sound::kAsync, false), 0);
  EXPECT_FALSE(sound::IsPlaying());
}

// The sound service plays its own copy, so neither refilling the reader's buffer with a longer
// sound nor destroying the reader touches what plays: the samples heard are the first sound's.
TEST_F(SoundTest, WhatPlaysDoesNotDependOnTheReader) {
  ASSERT_TRUE(
      trv::WriteArchiveFile(path_, {{"stala.wav", archive_test::MakeConstantWave(44100, 441000, 0x1234)},
                                    {"dluga.wav", archive_test::MakeWave(60000)},
                                    {"zly.wav", "RIFF but nothing else"}}));
  {
    RESDATFILE archive(path_);
    ASSERT_NE(archive.Play("stala.wav", sound::kAsync, false), 0);
    std::vector<char> refill;
    archive.ReadEntry(archive.Find("dluga.wav"), refill);  // the reader reads other bytes meanwhile
  }
  ASSERT_TRUE(sound::IsPlaying());
  std::vector<std::int16_t> heard(2048);
  ASSERT_EQ(sound::Render(heard.data(), heard.size() * 2), heard.size() * 2);
  for (std::int16_t s : heard) ASSERT_NEAR(s, 0x1234, 2);  // SDL converts through floats
}

TEST_F(SoundTest, PlayFromFile) {
  archive_test::WriteFile(dir_ / "luzem.wav", archive_test::MakeWave(30000));
  archive_test::WriteFile(dir_ / "zly.wav", "not a wave");
  {
    RESDATFILE archive(path_);
    EXPECT_NE(archive.Play(dir_ / "luzem.wav", sound::kAsync, true), 0);
    EXPECT_TRUE(sound::IsPlaying());
    EXPECT_EQ(archive.Play(dir_ / "brak.wav", sound::kAsync, true), -1);
    EXPECT_EQ(archive.Play(dir_ / "zly.wav", sound::kAsync, true), -1);
    ASSERT_NE(archive.Play(dir_ / "luzem.wav", sound::kAsync, true), 0);
  }
  // Every sound is the sound service's own copy, so it outlives the reader.
  EXPECT_TRUE(sound::IsPlaying());
}

}  // namespace
