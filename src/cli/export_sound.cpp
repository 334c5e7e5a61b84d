// export-assets: the built-in waveforms (WAVE100, raw bytes), drums and clicks (.wav).
#include "cli/asset_export.h"
#include "core/atomic_file.h"
#include "sound/sound_resources.h"

namespace zym::cli {

namespace {

bool WriteSounds(const std::string& dir, std::string& error) {
  for (const SoundResource& r : BuiltinSoundResources()) {
    const std::string name = std::string(r.name) + (r.name == "WAVE100" ? ".raw" : ".wav");
    const std::string path = dir + "/" + name;
    if (const std::string problem = WriteFileAtomically(path, r.bytes); !problem.empty()) {
      error = path + ": " + problem;
      return false;
    }
  }
  return true;
}

const RegisterAssetExporter kSound({"waveforms, drums and clicks", WriteSounds});

}  // namespace

}  // namespace zym::cli
