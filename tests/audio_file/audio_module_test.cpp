// The encoders come from zymbala-audio.so, loaded on the first export: found in the build tree
// from the program's own file, and, when it is missing or damaged, an export that fails with
// its usual message and leaves every file as it was.
#include "audio_file/audio_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

TEST(AudioModule, LoadsFromTheBuildTreeBesideTheProgram) {
  std::string why;
  const AudioModule* module = LoadedAudioModule(&why);
  ASSERT_NE(module, nullptr) << why;
  EXPECT_EQ(module->abi, kAudioModuleAbi);
  const auto built =
      std::filesystem::weakly_canonical(std::string(ZYM_BINARY_DIR) + "/" + ZYM_MODULE_SUBDIR);
  bool listed = false;
  for (const std::string& folder : AudioModuleFolders())
    listed = listed || std::filesystem::weakly_canonical(folder) == built;
  EXPECT_TRUE(listed) << "the build tree's " << built << " is not looked in";
}

TEST(AudioModule, TheFolderTheEnvironmentNamesIsTheOnlyOne) {
  const char* before = std::getenv("ZYMBALA_MODULE_DIR");
  const std::string kept = before ? before : "";
  setenv("ZYMBALA_MODULE_DIR", "/nonexistent/modules", 1);
  EXPECT_EQ(AudioModuleFolders(), std::vector<std::string>{"/nonexistent/modules"});
  if (before)
    setenv("ZYMBALA_MODULE_DIR", kept.c_str(), 1);
  else
    unsetenv("ZYMBALA_MODULE_DIR");
}

// A folder without the module, one whose module is not a library, one whose module is a
// library without our entry: each is refused with a reason, none loaded.
TEST(AudioModule, AMissingOrDamagedModuleIsRefusedWithAReason) {
  test::TempDir dir;
  const struct {
    const char* name;
    const char* module;  // "none", a "text", or a "library" of the system without our entry
    const char* reason;
  } cases[] = {
      {"missing", "none", "zymbala-audio.so was not found in "},
      {"not a library", "text", "zymbala-audio.so could not be loaded: "},
      {"another library", "library", "is of another version of the program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = dir.Path() / c.name;
    std::filesystem::create_directories(folder);
    const std::string module = (folder / kAudioModuleName).string();
    if (c.module == std::string("text")) test::WriteBytes(module, {'n', 'o', 't', '\n'});
    if (c.module == std::string("library")) {
      Dl_info libm{};
      ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "cos"), &libm), 0);
      std::filesystem::copy_file(libm.dli_fname, module);
    }
    std::string why;
    EXPECT_EQ(LoadAudioModuleFrom(folder.string(), &why), nullptr);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

#ifdef ZYM_CLI
// The whole program without its module: the usual export error that says why, exit status 1,
// no file made and the old target untouched.
TEST(AudioModule, AnExportWithoutTheModuleFailsAndTouchesNothing) {
  test::TempDir dir;
  const std::string empty = dir.File("no-modules");
  std::filesystem::create_directories(empty);
  const std::string env = "ZYMBALA_MODULE_DIR='" + empty + "' ";
  const std::string song = "'" + test::DemoSongPath() + "'";
  test::WriteBytes(dir.File("old.wav"), {'o', 'l', 'd'});
  const struct {
    const char* name;
    std::string args;
  } cases[] = {
      {"wav over an old file", "render " + song + " -o '" + dir.File("old.wav") + "'"},
      {"flac", "render " + song + " -o '" + dir.File("new.flac") + "'"},
      {"loudness", "render " + song + " --loudness -16 -o '" + dir.File("loud.ogg") + "'"},
      {"stems", "render " + song + " --stems -o '" + dir.File("stems") + "'"},
      {"standard output", "render " + song + " -o -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::CliRun run = test::RunCli("env", env + "'" + ZYM_CLI + "' " + c.args, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("could not be encoded (zymbala-audio.so was not found in "),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(test::ReadBytes(dir.File("old.wav")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  for (const char* made : {"new.flac", "loud.ogg", "stems"})
    EXPECT_FALSE(std::filesystem::exists(dir.File(made))) << made;
  size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    left += entry.path().filename().string().starts_with(".zym-") ? 1 : 0;
  EXPECT_EQ(left, 0u) << "a temporary file was left";
}
#endif

#ifdef ZYM_EDITOR
// The programs themselves link neither the codecs nor RtMidi: that is the point of the
// modules.
TEST(AudioModule, TheProgramsDoNotLinkTheCodecs) {
  for (const char* program : {ZYM_EDITOR, ZYM_CLI}) {
    SCOPED_TRACE(program);
    const std::string command = std::string("readelf -d '") + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dynamic;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) dynamic.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << "readelf failed";
    ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos);
    for (const char* library : {"libsndfile", "libtag", "libebur128", "librtmidi", "libjack"})
      EXPECT_EQ(dynamic.find(library), std::string::npos) << library << " is linked";
  }
}
#endif

}  // namespace
}  // namespace zym
