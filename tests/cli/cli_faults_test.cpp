// The command-line tool under faults: every writer leaves the old file on a full disk, a
// file-size limit, a signal or a folder it may not write; what a killed render left goes with
// the next write there.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_process.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::CliFaults;
using test::Ended;
using test::kOldBytes;
using test::Launch;
using test::Listing;
using test::MakeOld;
using test::SaveLongSong;
using test::Start;
using test::Wait;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
