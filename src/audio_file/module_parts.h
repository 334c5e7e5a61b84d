// Inside zymbala-audio.so: each part fills in its entries of the module's table.
#pragma once

#include "audio_file/audio_module.h"

namespace zym {

void AddEncoder(AudioModule& module);  // libsndfile
void AddTagger(AudioModule& module);   // TagLib
void AddMeter(AudioModule& module);    // libebur128

}  // namespace zym
