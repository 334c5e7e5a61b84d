// The temporary files this process is writing, recorded so that a signal can remove them. An
// AtomicFile records its temporary file here from Open until Commit or Abandon; a signal
// handler walks the records with unlink only (a fixed table of atomic words: no allocation, no
// lock).
#pragma once

#include <sys/types.h>

namespace zym {

// Removes every temporary file an AtomicFile of this process has open; async-signal-safe.
// Any thread and signal handlers. The AtomicFiles stay open, and their Commit then fails.
void RemoveTemporaryFiles();

// For command-line programs: on SIGINT, SIGTERM and SIGHUP remove the temporary files, then
// end by that signal (exit status 128 + signal). A signal already ignored (as under nohup)
// stays ignored. Main thread, at start-up, before any other thread starts.
void InstallTemporaryFileCleanup();

// Every temporary file's name is this prefix and six characters, so a file left by a kill is
// recognisable and short enough for any folder.
inline constexpr char kTemporaryPrefix[] = ".zym-";

// For AtomicFile: one recorded temporary file.
struct TemporaryFile {
  int slot = -1;       // its record, or -1 when it has none
  int folder_fd = -1;  // borrowed from the caller
  char name[12] = {};  // kTemporaryPrefix and six characters
};

// Creates a new, empty file with a fresh temporary name in the folder `folder_fd` (which must
// stay open until the file is deleted or forgotten), with `mode` less the umask, open for
// reading and writing, and records it. Returns its descriptor, or -1 with errno set (EMFILE
// when every record is in use). Any thread.
int CreateTemporaryFile(int folder_fd, mode_t mode, TemporaryFile& file);
// Unlinks the file, then drops its record (in that order, so a signal in between still finds
// it). Any thread; a file that has no record is left alone.
void DeleteTemporaryFile(TemporaryFile& file);
// Drops the record of a file that was renamed away. Any thread.
void ForgetTemporaryFile(TemporaryFile& file);

}  // namespace zym
