// The copy of an unsaved song that survives a crash or a kill: the song file and a small note
// of where the song came from and when the copy was made, in a folder under the user's state
// folder, one pair per running editor. Each editor holds a lock on its own pair while it runs,
// so that a second editor never offers what the first is still writing; a pair whose lock is
// free was left by a run that did not end cleanly. Qt-free; UI thread (the file writes run on
// a worker thread of their own, one at a time).
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zym::app {

// $XDG_STATE_HOME/zymbala/autosave, else ~/.local/state/zymbala/autosave; empty when neither
// XDG_STATE_HOME nor HOME is set to an absolute path.
std::string DefaultAutosaveFolder();

// What a run that did not end cleanly left.
struct LeftAutosave {
  std::string song_file;       // the autosaved song
  std::string note_file;       // its note
  std::string lock_file;       // its run's lock (may be missing)
  std::string original_path;   // the song's own file; empty for an untitled song
  int64_t saved_at = 0;        // seconds since the epoch
  int64_t note_written = 0;    // the note's modification time, which orders a tie of seconds
  std::string original_stamp;  // what the song's file held when that run last read or wrote
                               // it (FileStamp::ToText); empty when the note does not say
};

class Autosave {
 public:
  // `folder` empty: DefaultAutosaveFolder().
  explicit Autosave(std::string folder);
  // Waits for a write under way and lets the lock go; the files stay (a clean end calls
  // Remove first).
  ~Autosave();
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;

  // Makes the folder and takes this run's lock; false (with Error()) when either fails, and
  // autosave then stays off.
  bool Claim();
  bool Claimed() const { return lock_fd_ >= 0; }
  const std::string& Folder() const { return folder_; }
  const std::string& SongFile() const { return song_file_; }
  const std::string& NoteFile() const { return note_file_; }
  const std::string& Error() const { return error_; }

  // Writes `bytes` and the note on the worker thread; returns at once. Bytes equal to the
  // last written ones are not written again.
  // `stamp` is what the song's own file held when this run last read or wrote it.
  void WriteInBackground(std::vector<uint8_t> bytes, const std::string& original_path,
                         int64_t saved_at, const std::string& stamp = {});
  // The same, finished before it returns: empty on success, else why it failed.
  std::string WriteNow(const std::vector<uint8_t>& bytes, const std::string& original_path,
                       int64_t saved_at, const std::string& stamp = {});
  // Waits for a write under way; its error, empty when it succeeded or there was none.
  std::string Wait();
  // Whether a write has not ended yet.
  bool WriteUnderWay() const {
    return pending_.valid() &&
           pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }
  // The same without waiting: nullopt while a write is under way or when there was none.
  std::optional<std::string> Poll();
  // What the status line says after a write ended with `why` (empty: it succeeded): a failure
  // once, then nothing until a write has succeeded again.
  std::optional<std::string> FailureNotice(const std::string& why);
  // Deletes this run's song and note (after any write under way); the lock stays held.
  void Remove();
  // Whether this run's autosave is on disk.
  bool Exists() const;

  // What dead runs left in the folder, newest first; this run's own pair and any whose lock
  // another process holds are left out. This run holds the lock of each pair listed until
  // ReleaseLeft, so that a second editor starting at the same moment does not offer it too.
  std::vector<LeftAutosave> LeftByOtherRuns();
  void ReleaseLeft();

 private:
  std::string folder_;
  std::string song_file_;
  std::string note_file_;
  std::string lock_file_;
  int lock_fd_ = -1;
  std::vector<int> held_left_;  // locks of the pairs LeftByOtherRuns listed
  std::string error_;
  std::vector<uint8_t> last_written_;
  bool failure_told_ = false;
  std::future<std::string> pending_;
};

// The offer at start-up: one autosave to recover or discard, or none now (they stay for the
// next start).
enum class RecoveryAnswer { kRecover, kDiscard, kLater };
struct RecoveryChoice {
  RecoveryAnswer answer = RecoveryAnswer::kLater;
  size_t index = 0;  // into the list offered
};
class RecoveryPresenter {
 public:
  virtual ~RecoveryPresenter() = default;
  // `left` is never empty, newest first.
  virtual RecoveryChoice Offer(const std::vector<LeftAutosave>& left) = 0;
};
// How the offer names an autosave: the song's file (Untitled without one) and the local
// date and time of the autosave.
std::string RecoveryLine(const LeftAutosave& left);

// Reads a left autosave's song bytes; empty when it cannot be read.
std::vector<uint8_t> ReadLeftSong(const LeftAutosave& left);
// Deletes a left autosave: its song, note and lock file.
void DiscardLeft(const LeftAutosave& left);
// The note's text and its reading back: the original path, the time and the original file's
// stamp (a note without one reads as an empty stamp).
std::string AutosaveNoteText(const std::string& original_path, int64_t saved_at,
                             const std::string& stamp = {});
bool ParseAutosaveNote(const std::string& text, std::string& original_path, int64_t& saved_at,
                       std::string* stamp = nullptr);

}  // namespace zym::app
