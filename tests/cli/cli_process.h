// The command-line tool as a child process without a shell, so that a signal, a file-size
// limit or another user reaches the program itself; and a folder with the demo song to run it
// in.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A run of the program as a child process without a shell, so that a signal or a file-size
// limit reaches the program itself.
struct Launch {
  std::vector<std::string> args;
  rlim_t file_size_limit = RLIM_INFINITY;
  bool as_nobody = false;  // as user and group 65534, through util-linux's setpriv
};

struct Ended {
  int status = -1;  // the exit status, -1 when it did not exit
  int signal = 0;   // the signal that ended it
  bool timed_out = false;
  std::string err;
};

inline pid_t Start(const Launch& launch, const std::string& err_file) {
  std::vector<std::string> words;
  if (launch.as_nobody)
    words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  words.push_back(ZYM_CLI);
  words.insert(words.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // A test runner started in the background may ignore SIGINT; the program must see it.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int in = open("/dev/null", O_RDONLY);
  const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  dup2(in, STDIN_FILENO);
  dup2(in, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (launch.file_size_limit != RLIM_INFINITY) {
    const rlimit limit{launch.file_size_limit, launch.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for the child; one that outlives `timeout` is killed and reported as timed out, so a
// program that blocks fails the test instead of hanging it.
inline Ended Wait(pid_t pid, const std::string& err_file, std::chrono::milliseconds timeout) {
  Ended ended;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ended.timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(5ms);
  }
  if (!ended.timed_out && WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (!ended.timed_out && WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  const std::vector<uint8_t> err = test::ReadBytes(err_file);
  ended.err.assign(err.begin(), err.end());
  return ended;
}

// The names in `folder`: a temporary file left behind shows as a name that was not there.
inline std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    names.insert(e.path().filename().string());
  return names;
}

inline const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e', '\n'};

class CliFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir.Path(), fs::perms::all);  // for the cases run as another user
    std::error_code ec;
    fs::copy_file(DemoSongPath(), dir.File("in.zym"), ec);
    ASSERT_FALSE(ec);
    fs::permissions(dir.File("in.zym"), static_cast<fs::perms>(0644));
  }
  std::string ErrFile() const { return logs.File("stderr.txt"); }
  Ended Run(const Launch& launch, std::chrono::milliseconds timeout = 60s) {
    return Wait(Start(launch, ErrFile()), ErrFile(), timeout);
  }

  TempDir dir;
  TempDir logs;  // kept apart so that the folder under test holds only its own files
};

inline void MakeOld(const std::string& path, fs::perms mode) {
  WriteBytes(path, kOldBytes);
  fs::permissions(path, mode);
}

// A song of the given tempo and loop, saved as `path`.
inline void SaveLongSong(const std::string& path, int wait, int32_t loop_end) {
  auto song = NewSong();
  song->info.wait = static_cast<uint16_t>(wait);
  song->info.loop_start = 0;
  song->info.loop_end = loop_end;
  ASSERT_TRUE(SaveSong(*song, path));
}

}  // namespace zym::test
