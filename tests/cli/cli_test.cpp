#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "core/le_bytes.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs zymbala-cli with `args` (already quoted for the shell).
CliRun Cli(const std::string& args, const test::TempDir& dir) {
  const std::string err_file = dir.File("stderr.txt");
  const std::string command = std::string("'") + ZYM_CLI + "' " + args + " 2>'" + err_file + "'";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = test::ReadBytes(err_file);
  run.err.assign(err.begin(), err.end());
  return run;
}

class CliTool : public ::testing::Test {
 protected:
  std::string Quoted(const std::string& name) const { return "'" + dir.File(name) + "'"; }
  test::TempDir dir;
};

TEST_F(CliTool, InfoPrintsTheSongAsJson) {
  auto song = test::NewSong();
  song->info.wait = 90;
  song->Track(1).pipi = 1;
  test::AppendEvent(*song, 1, 4, 45, 3, 200, 6);
  test::AppendEvent(*song, 1, 5, NO_CHANGE, 1, 80, NO_CHANGE);
  ASSERT_TRUE(SaveSong(*song, dir.File("s.zym")));
  const CliRun run = Cli("info " + Quoted("s.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string head =
      "{\n  \"magic\": \"Zym-02\",\n  \"wait\": 90,\n  \"beats_per_measure\": 4,\n"
      "  \"steps_per_beat\": 4,\n  \"loop_start\": 0,\n  \"loop_end\": 4080,\n  \"tracks\": [\n"
      "    {\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []},\n"
      "    {\"freq\": 1000, \"instrument\": 11, \"pipi\": 1, \"events\": [\n"
      "      {\"pos\": 4, \"key\": 45, \"length\": 3, \"volume\": 200, \"pan\": 6},\n"
      "      {\"pos\": 5, \"key\": 255, \"length\": 1, \"volume\": 80, \"pan\": 255}\n    ]},\n";
  EXPECT_EQ(run.out.substr(0, head.size()), head);
  EXPECT_NE(
      run.out.find("{\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []}\n  ]\n}\n"),
      std::string::npos);
}

TEST_F(CliTool, ResaveReproducesASavedFile) {
  const CliRun run = Cli("resave '" + test::DemoSongPath() + "' " + Quoted("out.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir.File("out.zym")), test::ReadBytes(test::DemoSongPath()));
}

TEST_F(CliTool, ExitStatusAndMessages) {
  test::WriteBytes(dir.File("bad.zym"), {'Z', 'y', 'm', '-', '0', '2', 1, 2, 3});
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"", 2, "Usage: zymbala-cli"},
      {"frobnicate", 2, "unknown command"},
      {"info", 2, "usage: zymbala-cli info SONG"},
      {"resave " + Quoted("bad.zym"), 2, "usage: zymbala-cli resave IN OUT"},
      {"info " + Quoted("missing.zym"), 1, "Couldn't access file."},
      {"info " + Quoted("bad.zym"), 1, "The file is corrupt or in an invalid format."},
      {"resave " + Quoted("bad.zym") + " " + Quoted("never.zym"), 1, "The file is corrupt"},
      {"resave '" + test::DemoSongPath() + "' " + Quoted("no/such/folder/x.zym"), 1,
       "Couldn't access file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.zym")));
}

TEST_F(CliTool, HelpAndVersion) {
  const CliRun help = Cli("--help", dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info SONG"), std::string::npos);
  EXPECT_NE(help.out.find("resave IN OUT"), std::string::npos);
  const CliRun version = Cli("--version", dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zymbala-cli 3.", 0), 0u);
  EXPECT_EQ(Cli("info --help", dir).status, 0);
}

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

pid_t Start(const Launch& launch, const std::string& err_file) {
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
Ended Wait(pid_t pid, const std::string& err_file, std::chrono::milliseconds timeout) {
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
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    names.insert(e.path().filename().string());
  return names;
}

const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e', '\n'};

// One command that writes a file, with its arguments for an input song and an output.
struct Writer {
  std::string name;
  std::string extension;
  std::function<std::vector<std::string>(const std::string&, const std::string&)> args;
};

const std::vector<Writer>& Writers() {
  using Args = std::vector<std::string>;
  static const std::vector<Writer> writers = {
      {"render", ".wav",
       [](const std::string& in, const std::string& out) {
         return Args{"render", in, "-o", out, "--rate", "8000"};
       }},
      {"render", ".flac",
       [](const std::string& in, const std::string& out) {
         return Args{"render", in, "-o", out, "--rate", "8000", "--bits", "24"};
       }},
      {"render", ".ogg",
       [](const std::string& in, const std::string& out) {
         return Args{"render", in, "-o", out, "--rate", "8000"};
       }},
      {"render", ".opus",
       [](const std::string& in, const std::string& out) {
         return Args{"render", in, "-o", out, "--fade", "1"};
       }},
      {"render", ".mp3",
       [](const std::string& in, const std::string& out) {
         return Args{"render", in, "-o", out, "--rate", "8000"};
       }},
      {"score", ".png",
       [](const std::string& in, const std::string& out) {
         return Args{"score", in, "-o", out};
       }},
      {"midi", ".mid",
       [](const std::string& in, const std::string& out) {
         return Args{"midi", in, "-o", out};
       }},
      {"resave", ".zym",
       [](const std::string& in, const std::string& out) {
         return Args{"resave", in, out};
       }},
  };
  return writers;
}

// The files of one fault case: by default a readable song and an old file in a folder that
// anyone may write.
struct Scene {
  std::string folder;
  std::string input;
  std::string target;
  Launch launch;
};

struct Fault {
  std::string what;
  std::function<void(Scene&, const Writer&)> prepare;
  int status;        // 0: the write must succeed and replace the old file
  std::string says;  // in the message
};

class CliFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir.Path(), fs::perms::all);  // for the cases run as another user
    std::error_code ec;
    fs::copy_file(test::DemoSongPath(), dir.File("in.zym"), ec);
    ASSERT_FALSE(ec);
    fs::permissions(dir.File("in.zym"), static_cast<fs::perms>(0644));
  }
  std::string ErrFile() const { return logs.File("stderr.txt"); }
  Ended Run(const Launch& launch, std::chrono::milliseconds timeout = 60s) {
    return Wait(Start(launch, ErrFile()), ErrFile(), timeout);
  }

  test::TempDir dir;
  test::TempDir logs;  // kept apart so that the folder under test holds only its own files
};

void MakeOld(const std::string& path, fs::perms mode) {
  test::WriteBytes(path, kOldBytes);
  fs::permissions(path, mode);
}

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"a file-size limit mid-write",
       [](Scene& s, const Writer&) { s.launch.file_size_limit = 512; }, 1,
       "could not be written (File too large)"},
      {"a folder that cannot be written",
       [](Scene& s, const Writer& w) {
         s.folder += "/locked";
         fs::create_directory(s.folder);
         s.target = s.folder + "/old" + w.extension;
         MakeOld(s.target, fs::perms::all);
         fs::permissions(s.folder, static_cast<fs::perms>(0555));
         s.launch.as_nobody = true;
       },
       1, " is in a folder that may not be written (Permission denied)"},
      {"a read-only file of another owner",
       [](Scene& s, const Writer&) {
         fs::permissions(s.target, static_cast<fs::perms>(0644));
         s.launch.as_nobody = true;
       },
       1, " may not be written (Permission denied)"},
      {"the input song as the output", [](Scene& s, const Writer&) { s.target = s.input; }, 1,
       "is the same file as the input"},
      {"a link to the input song as the output",
       [](Scene& s, const Writer& w) {
         s.target = s.folder + "/link" + w.extension;
         fs::create_symlink(s.input, s.target);
       },
       1, "is the same file as the input"},
      {"a second name of the input song as the output",
       [](Scene& s, const Writer& w) {
         s.target = s.folder + "/hard" + w.extension;
         fs::create_hard_link(s.input, s.target);
       },
       1, "is the same file as the input"},
      {"a FIFO as the input",
       [](Scene& s, const Writer&) {
         s.input = s.folder + "/fifo.zym";
         ASSERT_EQ(mkfifo(s.input.c_str(), 0666), 0);
       },
       1, "fifo.zym is not a regular file"},
      {"a folder as the input",
       [](Scene& s, const Writer&) {
         s.input = s.folder + "/folder.zym";
         fs::create_directory(s.input);
       },
       1, "folder.zym is a folder"},
      {"a FIFO as the output",
       [](Scene& s, const Writer& w) {
         s.target = s.folder + "/fifo" + w.extension;
         ASSERT_EQ(mkfifo(s.target.c_str(), 0666), 0);
       },
       1, " is not a regular file"},
      {"a name of 255 bytes",
       [](Scene& s, const Writer& w) {
         s.target = s.folder + "/" + std::string(255 - w.extension.size(), 'n') + w.extension;
         MakeOld(s.target, fs::perms::all);
       },
       0, ""},
  };
  return faults;
}

TEST_F(CliFaults, EveryWriterLeavesTheOldFileOnAFault) {
  for (const Writer& writer : Writers()) {
    for (const Fault& fault : Faults()) {
      SCOPED_TRACE(writer.name + " " + writer.extension + ": " + fault.what);
      test::TempDir case_dir;  // each case in a fresh folder beside the shared input song
      fs::permissions(case_dir.Path(), fs::perms::all);
      Scene scene{case_dir.Path().string(),
                  case_dir.File("in.zym"),
                  case_dir.File("old" + writer.extension),
                  {}};
      fs::copy_file(dir.File("in.zym"), scene.input);
      fs::permissions(scene.input, static_cast<fs::perms>(0644));
      MakeOld(scene.target, fs::perms::all);
      fault.prepare(scene, writer);
      if (scene.launch.as_nobody && geteuid() != 0) {
        ADD_FAILURE() << "needs root to run as another user";
        continue;
      }
      scene.launch.args = writer.args(scene.input, scene.target);
      const bool target_regular = fs::is_regular_file(scene.target);
      const std::vector<uint8_t> before =
          target_regular ? test::ReadBytes(scene.target) : std::vector<uint8_t>{};
      const std::set<std::string> names = Listing(fs::path(scene.target).parent_path().string());

      const Ended ended = Run(scene.launch, 20s);

      EXPECT_FALSE(ended.timed_out);
      EXPECT_EQ(ended.status, fault.status) << ended.err;
      EXPECT_NE(ended.err.find(fault.says), std::string::npos) << ended.err;
      // The program's own message alone: no library's raw line before it.
      EXPECT_EQ(ended.err.find("libpng"), std::string::npos) << ended.err;
      if (fault.status == 0) {
        EXPECT_NE(test::ReadBytes(scene.target), before);
      } else if (target_regular) {
        EXPECT_EQ(test::ReadBytes(scene.target), before);
      } else {
        EXPECT_EQ(fs::status(scene.target).type(), fs::file_type::fifo);
      }
      if (fs::is_regular_file(scene.input)) {
        EXPECT_EQ(test::ReadBytes(scene.input), test::ReadBytes(dir.File("in.zym")));
      }
      EXPECT_EQ(Listing(fs::path(scene.target).parent_path().string()), names);
    }
  }
}

// A picture large enough that the encoder itself meets the full disk mid-way.
TEST_F(CliFaults, AScoreOnAFullDiskSaysOnlyOurOwnMessage) {
  const std::string target = dir.File("old.png");
  MakeOld(target, static_cast<fs::perms>(0644));
  Launch launch{{"score", dir.File("in.zym"), "-o", target, "--size", "4000x3000"}};
  launch.file_size_limit = 8192;
  const Ended ended = Run(launch, 20s);
  EXPECT_EQ(ended.status, 1) << ended.err;
  EXPECT_EQ(ended.err.find("libpng"), std::string::npos) << ended.err;
  EXPECT_NE(ended.err.find("could not be written (File too large)"), std::string::npos)
      << ended.err;
  EXPECT_EQ(test::ReadBytes(target), kOldBytes);
}

// True once a file not among `names` in `dir` holds more than 4 KiB, within 10 s: a render
// is under way.
bool RenderIsWriting(const test::TempDir& dir, const std::set<std::string>& names) {
  for (int i = 0; i < 2000; ++i) {
    for (const std::string& name : Listing(dir.Path().string())) {
      std::error_code ec;
      if (!names.contains(name) && fs::file_size(dir.File(name), ec) > 4096) return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST_F(CliFaults, ASignalDuringARenderRemovesTheTemporaryFile) {
  const std::string target = dir.File("old.wav");
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    MakeOld(target, static_cast<fs::perms>(0644));
    const std::set<std::string> names = Listing(dir.Path().string());
    // Hours of sound: still being written when the signal comes.
    const pid_t pid =
        Start({{"render", dir.File("in.zym"), "-o", target, "--loops", "1000"}}, ErrFile());
    EXPECT_TRUE(RenderIsWriting(dir, names));
    kill(pid, sig);
    const Ended ended = Wait(pid, ErrFile(), 10s);
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.signal, sig) << ended.status << " " << ended.err;
    EXPECT_EQ(test::ReadBytes(target), kOldBytes);
    EXPECT_EQ(Listing(dir.Path().string()), names);
  }
}

// SIGKILL leaves no chance to clean up: the next write into the folder does.
TEST_F(CliFaults, WhatAKilledRenderLeftGoesWithTheNextWriteThere) {
  const std::string target = dir.File("old.wav");
  MakeOld(target, static_cast<fs::perms>(0644));
  const std::set<std::string> names = Listing(dir.Path().string());
  const pid_t pid =
      Start({{"render", dir.File("in.zym"), "-o", target, "--loops", "1000"}}, ErrFile());
  ASSERT_TRUE(RenderIsWriting(dir, names));
  kill(pid, SIGKILL);
  const Ended killed = Wait(pid, ErrFile(), 10s);
  EXPECT_EQ(killed.signal, SIGKILL);
  EXPECT_NE(Listing(dir.Path().string()), names) << "the kill left its temporary file";
  const Ended next = Run({{"resave", dir.File("in.zym"), dir.File("copy.zym")}});
  EXPECT_EQ(next.status, 0) << next.err;
  std::set<std::string> expected = names;
  expected.insert("copy.zym");
  EXPECT_EQ(Listing(dir.Path().string()), expected);
  EXPECT_EQ(test::ReadBytes(target), kOldBytes);
}

TEST_F(CliFaults, RenderWritesACompleteWavFile) {
  const std::string target = dir.File("out.wav");
  MakeOld(target, static_cast<fs::perms>(0640));
  const Ended ended = Run({{"render", dir.File("in.zym"), "-o", target, "--rate", "8000"}});
  ASSERT_EQ(ended.status, 0) << ended.err;
  const std::vector<uint8_t> wav = test::ReadBytes(target);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(ReadLE32(wav.data() + 4), wav.size() - 8);
  EXPECT_EQ(ReadLE32(wav.data() + 24), 8000u);
  // The samples fill the file from the data chunk to its end (the title's chunk before it).
  const std::string bytes(wav.begin(), wav.end());
  const size_t data = bytes.find("data", 36);
  ASSERT_NE(data, std::string::npos);
  EXPECT_EQ(ReadLE32(wav.data() + data + 4), wav.size() - data - 8);
  // The replaced file's mode is kept.
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
}

// What sox says of a file: "channels rate frames".
std::string SoxSays(const std::string& path) {
  std::string out;
  for (const char* opt : {"-c", "-r", "-s"}) {
    FILE* p = popen(("soxi " + std::string(opt) + " '" + path + "' 2>/dev/null").c_str(), "r");
    char line[64] = {};
    if (fgets(line, sizeof line, p)) out += (out.empty() ? "" : " ") + std::string(line);
    pclose(p);
  }
  std::erase(out, '\n');
  return out;
}

TEST_F(CliFaults, RenderWritesTheTypeItsExtensionNames) {
  const std::string song = dir.File("in.zym");
  // The demo plays 15.36 s and then rings out; the tail ends with a render block.
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string sox_says;  // empty: a type sox does not read, checked by its first bytes
    std::string starts;
  };
  const Case cases[] = {
      {{"--rate", "8000"}, "out.wav", "2 8000 131072", "RIFF"},
      {{"--bits", "24"}, "out.flac", "2 48000 770048", "fLaC"},
      {{"--rate", "22050"}, "out.ogg", "2 22050 355072", "OggS"},
      {{}, "out.opus", "", "OggS"},
      {{"--rate", "44100"}, "out.mp3", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Launch launch{{"render", song, "-o", dir.File(c.file)}};
    launch.args.insert(launch.args.end(), c.args.begin(), c.args.end());
    const Ended ended = Run(launch);
    ASSERT_EQ(ended.status, 0) << ended.err;
    if (!c.sox_says.empty()) {
      EXPECT_EQ(SoxSays(dir.File(c.file)), c.sox_says);
    }
    const std::vector<uint8_t> bytes = test::ReadBytes(dir.File(c.file));
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.starts.size()), c.starts);
  }
  // One file per track with notes, in a folder made for them.
  const Ended stems =
      Run({{"render", song, "-o", dir.File("new/stems"), "--stems", "--format", "ogg"}});
  ASSERT_EQ(stems.status, 0) << stems.err;
  EXPECT_EQ(Listing(dir.File("new/stems")),
            (std::set<std::string>{"01-1.ogg", "02-2.ogg", "03-3.ogg", "09-Q.ogg", "10-W.ogg",
                                   "11-E.ogg", "12-R.ogg", "13-T.ogg", "14-Y.ogg"}));
  EXPECT_EQ(SoxSays(dir.File("new/stems/09-Q.ogg")).substr(0, 8), "2 48000 ");
}

TEST_F(CliFaults, FloatWavsHaveTheFullHeaderAndStemsTheMixsLength) {
  const std::string song = dir.File("in.zym");
  // A float WAV's fmt chunk carries cbSize (sox warned of a missing extended part).
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("f.wav"), "--bits", "32f"}}).status, 0);
  const std::vector<uint8_t> f = test::ReadBytes(dir.File("f.wav"));
  ASSERT_GT(f.size(), 64u);
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "fmt ");
  EXPECT_EQ(ReadLE32(f.data() + 16), 18u);
  EXPECT_EQ(f[20], 3) << "IEEE float";
  EXPECT_EQ(f[36] | f[37] << 8, 0) << "cbSize";
  const CliRun sox = Cli("sox '" + dir.File("f.wav") + "' -n stat", dir);
  EXPECT_EQ(sox.err.find("WARN"), std::string::npos) << sox.err;
  EXPECT_EQ(SoxSays(dir.File("f.wav")), "2 48000 770048");

  // Every stem lasts as long as the mix, so that they line up (they ran 737,280 to 770,048).
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("mix.wav")}}).status, 0);
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("stems"), "--stems"}}).status, 0);
  const std::string mix = SoxSays(dir.File("mix.wav"));
  const std::set<std::string> stems = Listing(dir.File("stems"));
  ASSERT_EQ(stems.size(), 9u);
  for (const std::string& name : stems) EXPECT_EQ(SoxSays(dir.File("stems/" + name)), mix) << name;
}

// Integrated loudness and true peak as ffmpeg's ebur128 filter measures them.
struct Measured {
  double lufs = 0, peak = 0;
};
Measured MeasureWithFfmpeg(const std::string& path) {
  FILE* p = popen(("ffmpeg -nostats -hide_banner -i '" + path +
                   "' -af ebur128=peak=true -f null - 2>&1 | grep -E '^ +(I|Peak):'")
                      .c_str(),
                  "r");
  std::string out;
  char line[128];
  while (fgets(line, sizeof line, p)) out += line;
  pclose(p);
  Measured m{100, 100};
  std::sscanf(out.c_str(), " I: %lf LUFS Peak: %lf", &m.lufs, &m.peak);
  return m;
}

TEST_F(CliTool, LoudnessScalesTheWholeFileUnderATruePeakCeiling) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  struct Case {
    std::string args, file;
    double target;
    bool reached;  // false: the true peak ceiling holds the gain back
  };
  const Case cases[] = {
      {"--loudness -16", "a.wav", -16, true},
      {"--loudness -14 --seamless", "b.flac", -14, true},
      {"--loudness -23.5 --bits 24", "c.wav", -23.5, true},
      {"--loudness -3", "d.wav", -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli("render " + song + " " + c.args + " -o " + Quoted(c.file), dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const Measured m = MeasureWithFfmpeg(dir.File(c.file));
    if (c.reached)
      EXPECT_NEAR(m.lufs, c.target, 0.5);
    else
      EXPECT_LT(m.lufs, c.target - 0.5);
    EXPECT_LE(m.peak, -1.0);
  }
  // Without the option the render keeps its own level, louder than game music.
  ASSERT_EQ(Cli("render " + song + " -o " + Quoted("plain.wav"), dir).status, 0);
  EXPECT_NEAR(MeasureWithFfmpeg(dir.File("plain.wav")).lufs, -9.5, 0.5);
}

TEST_F(CliTool, RenderToStandardOutputWritesTheFilesBytes) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  // Standard output once padded its WAV to the longest tail a render may have.
  for (const std::string& extra : {std::string(" --rate 8000"), std::string(" --seamless"),
                                   std::string(" --loops 2 --title Theme")}) {
    SCOPED_TRACE(extra);
    ASSERT_EQ(Cli("render " + song + extra + " -o " + Quoted("file.wav"), dir).status, 0);
    const CliRun piped =
        Cli("render " + song + extra + " -o - | cat > " + Quoted("piped.wav"), dir);
    ASSERT_EQ(piped.status, 0) << piped.err;
    const std::vector<uint8_t> file = test::ReadBytes(dir.File("file.wav"));
    ASSERT_GT(file.size(), 44u);
    EXPECT_TRUE(file == test::ReadBytes(dir.File("piped.wav")));
  }
  // And sox reads it from a pipe.
  const CliRun sox =
      Cli("render " + song + " --rate 8000 -o - | sox -t wav - " + Quoted("sox.wav"), dir);
  ASSERT_EQ(sox.status, 0) << sox.err;
}

// A song of the given tempo and loop, saved as `path`.
void SaveLongSong(const std::string& path, int wait, int32_t loop_end) {
  auto song = test::NewSong();
  song->info.wait = static_cast<uint16_t>(wait);
  song->info.loop_start = 0;
  song->info.loop_end = loop_end;
  ASSERT_TRUE(SaveSong(*song, path));
}

TEST_F(CliFaults, ASeamlessLoopThatCannotRepeatExactlySaysSo) {
  // 17 steps of 125 ms are 93,712.5 frames at 44,100 Hz, a whole number at 48,000 Hz.
  SaveLongSong(dir.File("odd.zym"), 125, 17);
  for (const char* rate : {"44100", "48000"}) {
    SCOPED_TRACE(rate);
    const Ended ended = Run(
        {{"render", dir.File("odd.zym"), "-o", dir.File("odd.wav"), "--rate", rate, "--seamless"}});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err.find("does not repeat sample for sample") != std::string::npos,
              std::string(rate) == "44100")
        << ended.err;
  }
}

TEST_F(CliFaults, ARenderLargerThanTheFileSystemTakesIsRefusedUpFront) {
  // A WAV past 4 GiB is written as RF64 (see the writer's tests); what no file system here
  // can take is refused before anything is written: years of sound from a damaged header.
  SaveLongSong(dir.File("years.zym"), 65535, 2000000000);
  const std::string target = dir.File("old.wav");
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"--bits", "32f"}}) {
    MakeOld(target, static_cast<fs::perms>(0644));
    const std::set<std::string> names = Listing(dir.Path().string());
    Launch launch{{"render", dir.File("years.zym"), "-o", target, "--rate", "8000"}};
    launch.args.insert(launch.args.end(), extra.begin(), extra.end());
    const Ended ended = Run(launch, 10s);
    EXPECT_EQ(ended.status, 1) << ended.err;
    const std::string bytes = extra.empty() ? "4194240000096000" : "8388480000192000";
    // Said of the file that would not fit, not of the song.
    EXPECT_NE(ended.err.find(target + ": the render would take up to 36408333:20:03 of sound (" +
                             bytes + " bytes), more than the "),
              std::string::npos)
        << ended.err;
    EXPECT_NE(ended.err.find(" bytes free there; nothing was written"), std::string::npos)
        << ended.err;
    EXPECT_EQ(test::ReadBytes(target), kOldBytes);
    EXPECT_EQ(Listing(dir.Path().string()), names);
  }
}

TEST_F(CliTool, OptionsOutOfRangeAreUsageErrors) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  const std::string to_mid = " -o " + Quoted("out.mid");
  const std::string to_wav = " -o " + Quoted("out.wav");
  const std::string to_png = " -o " + Quoted("out.png");
  test::WriteBytes(dir.File("not-a-folder"), kOldBytes);
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"midi " + song + to_mid + " --repeat 0", 2,
       "--repeat expects a whole number from 1 to 65535"},
      {"midi " + song + to_mid + " --repeat 70000", 2, "from 1 to 65535"},
      {"midi " + song + to_mid + " --repeat -1", 2, "from 1 to 65535"},
      {"midi " + song + to_mid + " --title " + std::string(250, 't'), 2,
       "--title takes at most 249 characters"},
      {"midi " + song + to_mid + " --copyright " + std::string(250, 'c'), 2,
       "--copyright takes at most 249 characters"},
      {"render " + song + to_wav + " --loops 0", 2, "--loops takes a number from 1 to 1000"},
      {"render " + song + to_wav + " --loops 1001", 2, "from 1 to 1000"},
      {"render " + song + to_wav + " --rate 7999", 2, "from 8000 to 192000 Hz"},
      {"render " + song + to_wav + " --rate 192001", 2, "from 8000 to 192000 Hz"},
      {"render " + song + " -o " + Quoted("out.aiff"), 2,
       "cannot tell the type of " + dir.File("out.aiff") + " (use .wav .flac .ogg .opus .mp3"},
      {"render " + song + " -o " + Quoted("out.mp3") + " --bits 16", 2,
       "--bits applies to WAV (16, 24, 32f) and FLAC (16, 24), not MP3"},
      {"render " + song + " -o " + Quoted("out.flac") + " --bits 32f", 2, "not FLAC at 32f"},
      {"render " + song + to_wav + " --bits 8", 2, "--bits takes 16, 24 or 32f"},
      {"render " + song + " -o " + Quoted("out.opus") + " --rate 44100", 2,
       "--rate 44100: Opus takes only 48000 Hz"},
      {"render " + song + " -o " + Quoted("out.mp3") + " --rate 96000", 2,
       "--rate 96000: MP3 takes only 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or "
       "48000 Hz"},
      {"render " + song + to_wav + " --fade 17", 2,
       "--fade: a fade of 17 s is longer than the 15.4 s the song plays"},
      {"render " + song + to_wav + " --fade -1", 2, "--fade takes seconds from 0 to 86400"},
      {"render " + song + to_wav + " --fade 1s", 2, "--fade takes seconds"},
      {"render " + song + to_wav + " --format flac", 2, "--format is for --stems"},
      {"render " + song + " -o " + Quoted("stems") + " --stems --format aiff", 2,
       "--format takes wav, flac, ogg, opus or mp3"},
      {"render " + song + " -o - --stems", 2, "--stems writes files, not -o -"},
      {"render " + song + to_wav + " --loudness 3", 2, "--loudness takes LUFS from -70 to 0"},
      {"render " + song + to_wav + " --loudness loud", 2, "--loudness takes LUFS"},
      {"render " + song + to_wav + " --seamless --fade 2", 2, "--seamless loops the file"},
      {"render " + song + to_wav + " --end first-note", 2, "--end takes last-note"},
      {"render " + song + " -o - --bits 24", 2, "standard output takes 16-bit WAV only"},
      {"score " + song + to_png + " --zoom 17", 2, "--zoom expects a note width of 4 to 16"},
      {"score " + song + to_png + " --step 4097", 2, "--step takes a step from 0 to 4096"},
      {"score " + song + to_png + " --theme " + Quoted("no-theme"), 1,
       "no-theme: the theme folder does not exist"},
      {"score " + song + to_png + " --theme " + Quoted("not-a-folder"), 1,
       "not-a-folder: the theme folder is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  for (const char* out :
       {"out.mid", "out.wav", "out.png", "out.aiff", "out.mp3", "out.flac", "out.opus", "stems"})
    EXPECT_FALSE(fs::exists(dir.File(out))) << out;
  // At the edges of the ranges nothing is refused.
  EXPECT_EQ(
      Cli("midi " + song + to_mid + " --repeat 65535 --title " + std::string(249, 't'), dir).status,
      0);
  EXPECT_EQ(Cli("score " + song + to_png + " --step 4096", dir).status, 0);
}

TEST_F(CliFaults, AThemePictureThatCannotBeUsedGivesWayToTheBuiltInOne) {
  const std::string song = dir.File("in.zym");
  ASSERT_EQ(Run({{"score", song, "-o", dir.File("builtin.png")}}).status, 0);
  fs::create_directory(dir.File("theme"));
  test::WriteBytes(dir.File("theme/NOTE.pbm"), {'B', 'M', 1, 2, 3});
  ASSERT_EQ(mkfifo(dir.File("theme/MUSIC.pbm").c_str(), 0666), 0);
  // A regression would block on the FIFO: the deadline makes it fail instead.
  const Ended run =
      Run({{"score", song, "-o", dir.File("themed.png"), "--theme", dir.File("theme")}}, 20s);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir.File("themed.png")), test::ReadBytes(dir.File("builtin.png")));
  // One line for each picture not used, naming it; none for the two the theme leaves out.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.err.substr(at, end - at));
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_NE(lines[0].find("theme/MUSIC.pbm: not used (is not a regular file)"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("theme/NOTE.pbm: not used ("), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("the built-in picture stands in"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace zym
