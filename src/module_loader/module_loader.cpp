/*
 * Finds a module's file, opens it with dlopen and hands back its table once the ABI number
 * matches. LoadModule keeps one result per name, success or failure, and fills it through Search,
 * which tries the folders in order with LoadModuleFrom. ModuleIsThere only tests for the file, so
 * a yes from it does not promise that the load succeeds.
 */
#include "module_loader/module_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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

std::string NotFoundIn(const char* name, const std::string& folder) {
  return std::string(name) + " was not found in " + folder;
}

}  // namespace

std::vector<std::string> ModuleFolders() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("ZYMBALA_MODULE_DIR"); dir && dir[0] != '\0') return {dir};
  const fs::path sub(ZYM_MODULE_SUBDIR);
  // Joining an absolute path to a folder gives the absolute path again, so climbing would only
  // repeat it.
  if (sub.is_absolute()) return {sub.string()};
  std::vector<std::string> folders;
  std::error_code ec;
  // For /opt/x/bin/app the loop tries /opt/x/bin, /opt/x, /opt and /, each with the subfolder
  // added. If the link cannot be read, ec is set and the list stays empty.
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < kFoldersUp && !dir.empty(); ++up) {
    folders.push_back((dir / sub).string());
    // The root is its own parent; without this stop it would be listed again.
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
  return folders;
}

const void* LoadModuleFrom(const std::string& folder, const char* name, const char* entry,
                           uint32_t abi, std::string* why) {
  const fs::path path = fs::path(folder) / name;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (why) *why = NotFoundIn(name, folder);
    return nullptr;
  }
  // RTLD_LOCAL: the libraries' own symbols stay out of the program's name space.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    if (why) *why = std::string(name) + " could not be loaded: " + DlError();
    return nullptr;
  }
  using Entry = const void* (*)();
  const auto table = reinterpret_cast<Entry>(dlsym(library, entry));
  const void* module = table ? table() : nullptr;
  // A missing entry function, a null table and a wrong number all end here. The number is checked
  // before any other field is read, since the rest of the layout depends on it.
  if (!module || *static_cast<const uint32_t*>(module) != abi) {
    if (why) *why = path.string() + " is of another version of the program";
    dlclose(library);
    return nullptr;
  }
  return module;
}

namespace {

struct Found {
  const void* module = nullptr;
  std::string why;
};

Found Search(const char* name, const char* entry, uint32_t abi) {
  const std::vector<std::string> folders = ModuleFolders();
  // This text survives only when there are no folders to try.
  Found found{nullptr, std::string(name) + " was not found"};
  for (size_t i = 0; i < folders.size(); ++i) {
    std::string here;
    found.module = LoadModuleFrom(folders[i], name, entry, abi, &here);
    if (found.module) return found;
    // A module that is there but fails says more than the folders where none was.
    if (i == 0 || here.find(" was not found in ") == std::string::npos) found.why = here;
  }
  return found;
}

}  // namespace

bool ModuleIsThere(const char* name, std::string* why) {
  const std::vector<std::string> folders = ModuleFolders();
  std::error_code ec;
  for (const std::string& folder : folders)
    if (fs::is_regular_file(fs::path(folder) / name, ec)) return true;
  if (why)
    *why = folders.empty() ? std::string(name) + " was not found" : NotFoundIn(name, folders[0]);
  return false;
}

const void* LoadModule(const char* name, const char* entry, uint32_t abi, std::string* why) {
  static std::mutex mutex;
  static std::map<std::string, Found> looked;
  // Held during the search too, so a second thread waits for the first result. A module's entry
  // function must therefore not call LoadModule.
  std::lock_guard lock(mutex);
  auto it = looked.find(name);
  // The name alone is the key: callers of one module must agree on entry and abi, and a failure is
  // not tried again.
  if (it == looked.end()) it = looked.emplace(name, Search(name, entry, abi)).first;
  if (!it->second.module && why) *why = it->second.why;
  return it->second.module;
}

}  // namespace zym
