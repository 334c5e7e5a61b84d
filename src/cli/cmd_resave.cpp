// zymbala-cli resave IN OUT: loads a song and saves it as the editor's Save would.
#include <memory>

#include "cli/command.h"
#include "core/atomic_file.h"
#include "core/song_file.h"

namespace zym::cli {

namespace {

int RunResave(std::span<const std::string> args) {
  if (args.size() != 2) return UsageError("resave", "expects an input and an output file");
  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, args[0])) return kBadInput;
  // The bytes SaveSong writes, through a writer that also refuses OUT being IN.
  AtomicFile file;
  if (!OpenOutputOrReport(file, args[1], args[0])) return kBadInput;
  if (!file.Write(SerializeSong(*song))) {
    ReportWriteFailure(args[1], file.Error());
    return kBadInput;
  }
  return CommitOrReport(file, args[1]) ? kOk : kBadInput;
}

const RegisterCommand kResave({"resave", "IN OUT", "load IN and save it to OUT as the editor does",
                               RunResave});

}  // namespace

}  // namespace zym::cli
