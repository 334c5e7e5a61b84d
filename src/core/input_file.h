// Checks made before a file is read as a song, MIDI file or theme picture. Any thread.
#pragma once

#include <string>

namespace zym {

// Empty when `path` names a regular file (links followed); else a short reason said of the
// file ("is a folder", "is not a regular file", "does not exist", "cannot be read (...)").
// Never opens the file, so a FIFO or a device cannot block or be disturbed.
std::string CheckRegularFile(const std::string& path);

}  // namespace zym
