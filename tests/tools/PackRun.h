// Running the built trv-pack from a test: its exit status and what it wrote to standard output
// and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveTestUtil.h"

extern char** environ;

namespace pack_test {

namespace fs = std::filesystem;
using archive_test::ReadWholeFile;
using archive_test::TempDir;

struct PackRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The built trv-pack: in TRV_BUILD_DIR, or else in the build folder above this test program's.
inline std::string PackPath() {
  const char* dir = std::getenv("TRV_BUILD_DIR");
  if (dir != nullptr && *dir != '\0') return std::string(dir) + "/trv-pack";
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "trv-pack").string();
}

// Runs trv-pack; with fileSizeLimit > 0 the program may write no file beyond that many bytes.
inline PackRun Pack(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
  TempDir io;
  const std::string outPath = io / "out";
  const std::string errPath = io / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string program = PackPath();
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  PackRun run;
  pid_t pid = 0;
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  if (fileSizeLimit > 0) {
    rlimit lowered = saved;
    lowered.rlim_cur = fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &lowered);  // inherited by the child only: the test writes nothing meanwhile
  }
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  if (fileSizeLimit > 0) setrlimit(RLIMIT_FSIZE, &saved);
  if (spawned == 0) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  return run;
}

}  // namespace pack_test
