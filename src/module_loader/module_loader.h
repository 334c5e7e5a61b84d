// The program's private modules: libraries of ours that link what only some features need
// (the export's codecs, the MIDI input), loaded with dlopen on first use so that a start maps
// and relocates none of it. Each module exports one function that returns its table, a
// standard-layout struct whose first field is the ABI number both sides were built with.
// Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zym {

// Where modules are looked for, in order: the folder ZYMBALA_MODULE_DIR names (tests, a
// developer's own build) and nothing else when it is set; otherwise the private folder under
// the prefix of the running program (/proc/self/exe), installed (PREFIX/bin/zymbala:
// PREFIX/LIBDIR/zymbala) or in the build tree, which mirrors that layout.
std::vector<std::string> ModuleFolders();

// Loads `name` from `folder` and returns the table its `entry` gives, if that table's ABI is
// `abi`; null otherwise, with `why` (if given) saying why, for a message: "zymbala-audio.so
// was not found in /usr/lib/zymbala". A loaded module stays loaded for the process.
const void* LoadModuleFrom(const std::string& folder, const char* name, const char* entry,
                           uint32_t abi, std::string* why);
// Whether a file `name` is in one of ModuleFolders(), without loading it: a feature can say it
// is there before it needs the module. `why` as for LoadModule where none is.
bool ModuleIsThere(const char* name, std::string* why);
// The same from the first of ModuleFolders() that holds a loadable one, looked for once a
// process; where none does, `why` tells of the first folder, or of a module that was there but
// could not be used.
const void* LoadModule(const char* name, const char* entry, uint32_t abi, std::string* why);

}  // namespace zym
