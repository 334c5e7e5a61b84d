// The one symbol zymbala-audio.so exports: its table, filled in once.
#include "audio_file/module_parts.h"

extern "C" __attribute__((visibility("default"))) const zym::AudioModule* zym_audio_module() {
  static const zym::AudioModule module = [] {
    zym::AudioModule m;
    zym::AddEncoder(m);
    zym::AddTagger(m);
    zym::AddMeter(m);
    return m;
  }();
  return &module;
}
