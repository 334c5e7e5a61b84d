// zymbala-cli resave IN OUT: loads a song and saves it as the editor's Save would.
#include <memory>

#include "cli/command.h"
#include "core/song_file.h"

namespace zym::cli {

namespace {

int RunResave(std::span<const std::string> args) {
  if (args.size() != 2) return UsageError("resave", "expects an input and an output file");
  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, args[0])) return kBadInput;
  const FileResult saved = SaveSong(*song, args[1]);
  if (!saved) {
    ReportFailure(args[1], saved);
    return kBadInput;
  }
  return kOk;
}

const RegisterCommand kResave({"resave", "IN OUT", "load IN and save it to OUT as the editor does",
                               RunResave});

}  // namespace

}  // namespace zym::cli
