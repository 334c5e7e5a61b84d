/*
 * Cuts a song path to offer a MIDI name: "a.zym.bak" gives "a.mid".
 */
#include "app/file_chooser.h"

namespace zym::app {

std::string MidiNameFor(const std::string& song_path) {
  const size_t at = song_path.find(".zym");
  if (at == std::string::npos) return song_path;
  return song_path.substr(0, at) + ".mid";
}

}  // namespace zym::app
