// The temporary files this process is writing, recorded so that a signal can remove them. An
// AtomicFile records its temporary file here from Open until Commit or Abandon; a signal
// handler walks the records with unlink only (a fixed table of atomic words: no allocation, no
// lock).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdint>

namespace zym {

// Removes every temporary file an AtomicFile of this process has open; async-signal-safe.
// Any thread and signal handlers. The AtomicFiles stay open, and their Commit then fails.
void RemoveTemporaryFiles();

// For command-line programs: on SIGINT, SIGTERM and SIGHUP remove the temporary files, then
// end by that signal (exit status 128 + signal). A signal already ignored (as under nohup)
// stays ignored. Main thread, at start-up, before any other thread starts.
void InstallTemporaryFileCleanup();

// Every temporary file's name is this prefix, its writer's tag (the boot, the process id and
// the process's start time, so that a later writer can tell whether that writer still runs)
// and six random characters: ".zym-1f3a-4242-8812345-AbC-9z". At most 40 characters.
inline constexpr char kTemporaryPrefix[] = ".zym-";

// For AtomicFile: one recorded temporary file.
struct TemporaryFile {
  int slot = -1;       // its record, or -1 when it has none
  int folder_fd = -1;  // borrowed from the caller
  char name[48] = {};  // kTemporaryPrefix, the writer's tag and six characters
};

// Whether the temporary file `name` (found in a folder, last modified at `modified` seconds
// since the epoch) was left by a writer that no longer runs: one of this boot whose process is
// gone or is another process now. A name from another boot or machine, or of an older form,
// counts as left only once it has not changed for a day, since its writer may run elsewhere.
// False for names that are not temporary files' and for this process's own. Any thread.
bool LeftByDeadWriter(const char* name, int64_t modified, int64_t now);
// Removes from the folder `folder_fd` every regular temporary file left by a dead writer; the
// number removed. Any thread.
int SweepDeadTemporaryFiles(int folder_fd);

// Holds back this thread's cleanup signals while it lives, so that a group of renames runs to
// its end before a signal's cleanup. Any thread.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
  sigset_t old_;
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
