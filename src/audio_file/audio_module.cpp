#include "audio_file/audio_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace zym {
namespace {

namespace fs = std::filesystem;

// How many folders up from the program's own the prefix may lie: PREFIX/bin is one, the build
// tree's test and program folders (build/tests/audio_file, build/src/app/main) three or four.
constexpr int kFoldersUp = 4;

std::string DlError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

}  // namespace

std::vector<std::string> AudioModuleFolders() {
  if (const char* dir = std::getenv("ZYMBALA_MODULE_DIR"); dir && dir[0] != '\0') return {dir};
  std::vector<std::string> folders;
  const fs::path sub(ZYM_MODULE_SUBDIR);
  if (sub.is_absolute()) folders.push_back(sub.string());
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && !sub.is_absolute() && up < kFoldersUp && !dir.empty(); ++up) {
    folders.push_back((dir / sub).string());
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
  return folders;
}

const AudioModule* LoadAudioModuleFrom(const std::string& folder, std::string* why) {
  const fs::path path = fs::path(folder) / kAudioModuleName;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (why) *why = std::string(kAudioModuleName) + " was not found in " + folder;
    return nullptr;
  }
  // RTLD_LOCAL: the codecs' own symbols stay out of the program's name space.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    if (why) *why = std::string(kAudioModuleName) + " could not be loaded: " + DlError();
    return nullptr;
  }
  using Entry = const AudioModule* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(library, kAudioModuleEntry));
  const AudioModule* module = entry ? entry() : nullptr;
  if (!module || module->abi != kAudioModuleAbi) {
    if (why) *why = path.string() + " is of another version of the program";
    dlclose(library);
    return nullptr;
  }
  return module;  // kept loaded for the process
}

const AudioModule* LoadedAudioModule(std::string* why) {
  static std::once_flag once;
  static const AudioModule* module = nullptr;
  static std::string problem;
  std::call_once(once, [] {
    const std::vector<std::string> folders = AudioModuleFolders();
    for (const std::string& folder : folders) {
      std::string here;
      module = LoadAudioModuleFrom(folder, &here);
      if (module) return;
      // A module that is there but fails says more than the folders where none was.
      if (problem.empty() || here.find(" was not found ") == std::string::npos) problem = here;
    }
    if (folders.empty()) problem = std::string(kAudioModuleName) + " was not found";
  });
  if (!module && why) *why = problem;
  return module;
}

}  // namespace zym
