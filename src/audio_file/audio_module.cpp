#include "audio_file/audio_module.h"

#include <type_traits>

#include "module_loader/module_loader.h"

namespace zym {

// The loader reads the ABI number as the table's first field.
static_assert(std::is_standard_layout_v<AudioModule>);

std::vector<std::string> AudioModuleFolders() {
  return ModuleFolders();
}

const AudioModule* LoadAudioModuleFrom(const std::string& folder, std::string* why) {
  return static_cast<const AudioModule*>(
      LoadModuleFrom(folder, kAudioModuleName, kAudioModuleEntry, kAudioModuleAbi, why));
}

const AudioModule* LoadedAudioModule(std::string* why) {
  return static_cast<const AudioModule*>(
      LoadModule(kAudioModuleName, kAudioModuleEntry, kAudioModuleAbi, why));
}

}  // namespace zym
