/*
 * Passes tagging and tag reading to the loaded module; without it AddTags returns the loader's
 * reason and ReadTags gives empty tags.
 */
#include "audio_file/audio_tags.h"

#include "audio_file/audio_module.h"

namespace zym {

std::string AddTags(std::vector<uint8_t>& bytes, Container container, const AudioTags& tags) {
  // Returning early avoids loading the module for nothing.
  if (tags.Empty() || container == Container::kWav) return {};
  std::string why;
  const AudioModule* module = LoadedAudioModule(&why);
  if (!module) return why;
  return module->add_tags(bytes, container, tags);
}

AudioTags ReadTags(const std::vector<uint8_t>& bytes, Container container) {
  const AudioModule* module = LoadedAudioModule();
  return module ? module->read_tags(bytes, container) : AudioTags{};
}

}  // namespace zym
