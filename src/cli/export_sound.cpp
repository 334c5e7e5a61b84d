// export-assets: the built-in waveforms (WAVE100, raw bytes), drums and clicks (.wav).
#include <fstream>

#include "cli/asset_export.h"
#include "sound/sound_resources.h"

namespace zym::cli {

namespace {

bool WriteSounds(const std::string& dir, std::string& error) {
  for (const SoundResource& r : BuiltinSoundResources()) {
    const std::string name = std::string(r.name) + (r.name == "WAVE100" ? ".raw" : ".wav");
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(r.bytes.data()),
              static_cast<std::streamsize>(r.bytes.size()));
    if (!out) {
      error = path + ": cannot write the file";
      return false;
    }
  }
  return true;
}

const RegisterAssetExporter kSound({"waveforms, drums and clicks", WriteSounds});

}  // namespace

}  // namespace zym::cli
