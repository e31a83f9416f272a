// Helpers for the platform and support tests: a temporary folder that removes itself, an
// environment variable set for one scope, a clock that stands still, and whole-file helpers.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/TestFiles.h"
#include "platform/DateTime.h"

namespace platform_test {

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("trv-platform") {}
};

// Sets (or, with nullopt, unsets) an environment variable and restores it on destruction.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A clock that shows `now` until a test moves it; installed for the life of the object.
class FixedClock final : public trv::Clock {
 public:
  explicit FixedClock(trv::TDateTime t) : now(t) { trv::InstallClock(this); }
  ~FixedClock() override { trv::InstallClock(nullptr); }
  trv::TDateTime Now() const override { return now; }
  trv::TDateTime now;
};

using test_support::ReadWholeFile;
using test_support::WriteFile;

}  // namespace platform_test
