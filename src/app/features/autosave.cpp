/*
 * Keeps a song and a note beside it on disk under one base name per run, guarded by a lock file,
 * and finds the pairs that other runs left. Claim must succeed first, since the writing and
 * removing methods do nothing to the disk without its lock. Song bytes go to a single background
 * write whose future holds the outcome until Wait or Poll collects it, and the other writes and
 * Remove wait for it first. LeftByOtherRuns goes the other way, from notes on disk to entries that
 * the free functions at the end read, describe or delete.
 */
#include "app/features/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "core/atomic_file.h"
#include "core/own_texts.h"

namespace zym::app {

namespace fs = std::filesystem;

namespace {

// The three files of a run differ only in extension, so LeftByOtherRuns gets from a note to its
// song and lock by swapping it.
constexpr std::string_view kSongExtension = ".zym";
constexpr std::string_view kNoteExtension = ".note";
constexpr std::string_view kLockExtension = ".lock";

// The span only points into `text`, so the string has to outlive its use.
std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A name no other run shares: the process id alone could come back after a reboot.
std::string RunName() {
  std::random_device device;
  const uint64_t salt = (uint64_t{device()} << 32) | device();
  char name[64];
  // The mask keeps 48 bits, which are exactly the 12 hex digits the format prints.
  std::snprintf(name, sizeof name, "run-%ld-%012llx", static_cast<long>(getpid()),
                static_cast<unsigned long long>(salt & 0xffffffffffffULL));
  return name;
}

std::string WriteBoth(const std::string& song_file, const std::string& note_file,
                      const std::vector<uint8_t>& bytes, const std::string& note) {
  // The song before its note: a note never names a song that is not complete.
  if (std::string why = WriteFileAtomically(song_file, bytes); !why.empty())
    return song_file + " " + why;
  if (std::string why = WriteFileAtomically(note_file, AsBytes(note)); !why.empty())
    return note_file + " " + why;
  return {};
}

// Takes the lock on `lock_file` (made when a crash left none); -1 while another process
// holds it, a live run or another editor offering the same pair.
int HoldLock(const std::string& lock_file) {
  const int fd = open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the start. The lock lives
  // as long as the descriptor, so the caller keeps it open, and the kernel drops it when the
  // process dies.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string DefaultAutosaveFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  fs::path base;
  // A relative value is passed over, so a relative XDG_STATE_HOME falls through to HOME.
  if (state && state[0] == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (base / "zymbala" / "autosave").string();
}

std::string AutosaveNoteText(const std::string& original_path, int64_t saved_at,
                             const std::string& stamp) {
  const std::string stamp_line = stamp.empty() ? std::string() : "stamp=" + stamp + "\n";
  return "time=" + std::to_string(saved_at) + "\n" + stamp_line + "path=" + original_path + "\n";
}

bool ParseAutosaveNote(const std::string& text, std::string& original_path, int64_t& saved_at,
                       std::string* stamp) {
  // Five characters of "time=" are skipped: in "time=1700\n" the line feed is at 9, so 9 - 5 = 4
  // characters, "1700", are taken.
  if (!text.starts_with("time=")) return false;
  const size_t end = text.find('\n');
  if (end == std::string::npos) return false;
  const std::string number = text.substr(5, end - 5);
  char* stop = nullptr;
  errno = 0;
  const long long t = std::strtoll(number.c_str(), &stop, 10);
  // Trailing characters after the digits and numbers beyond the range of long long both reject the
  // note.
  if (number.empty() || *stop != '\0' || errno == ERANGE) return false;
  std::string rest = text.substr(end + 1);
  std::string stamp_text;
  if (rest.starts_with("stamp=")) {
    const size_t stamp_end = rest.find('\n');
    if (stamp_end == std::string::npos) return false;
    stamp_text = rest.substr(6, stamp_end - 6);
    rest = rest.substr(stamp_end + 1);
  }
  if (stamp) *stamp = stamp_text;
  // The path is the rest of the note: a name may hold any character but NUL.
  if (!rest.starts_with("path=") || !rest.ends_with('\n')) return false;
  // Drops the five characters of "path=" and the final line feed: "path=/a.zym\n" has 12
  // characters, so 6 remain. An untitled song's "path=\n" gives an empty path.
  original_path = rest.substr(5, rest.size() - 6);
  saved_at = t;
  return true;
}

Autosave::Autosave(std::string folder)
    : folder_(folder.empty() ? DefaultAutosaveFolder() : std::move(folder)) {}

Autosave::~Autosave() {
  // The worker has to finish before the lock goes, or another run could take the pair while it is
  // still being written.
  Wait();
  ReleaseLeft();
  if (lock_fd_ >= 0) {
    close(lock_fd_);
    std::error_code ec;
    // Our own pair is gone or stays for the next start, which needs no lock file to take it.
    if (!Exists()) fs::remove(lock_file_, ec);
  }
}

bool Autosave::Claim() {
  if (lock_fd_ >= 0) return true;
  if (folder_.empty()) {
    error_ = "no folder for autosaves (neither XDG_STATE_HOME nor HOME is set)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error_ = folder_ + " could not be made (" + ec.message() + ")";
    return false;
  }
  const std::string base = (fs::path(folder_) / RunName()).string();
  song_file_ = base + std::string(kSongExtension);
  note_file_ = base + std::string(kNoteExtension);
  lock_file_ = base + std::string(kLockExtension);
  const int fd = open(lock_file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The message is built before close, which could change errno.
    error_ = lock_file_ + " could not be locked (" + std::strerror(errno) + ")";
    if (fd >= 0) close(fd);
    return false;
  }
  // Set last, so Claimed() means that the folder, the names and the lock are all in place.
  lock_fd_ = fd;
  return true;
}

void Autosave::WriteInBackground(std::vector<uint8_t> bytes, const std::string& original_path,
                                 int64_t saved_at, const std::string& stamp) {
  if (!Claimed()) return;
  // Equal bytes are skipped only while both files are there, so a pair deleted from outside is
  // written again.
  if (bytes == last_written_ && Exists()) return;
  Wait();
  last_written_ = bytes;
  // The lambda owns copies of the names, bytes and note, so the worker shares nothing with the UI
  // thread.
  pending_ = std::async(std::launch::async,
                        [song = song_file_, note_file = note_file_, bytes = std::move(bytes),
                         note = AutosaveNoteText(original_path, saved_at, stamp)] {
                          return WriteBoth(song, note_file, bytes, note);
                        });
}

std::string Autosave::WriteNow(const std::vector<uint8_t>& bytes, const std::string& original_path,
                               int64_t saved_at, const std::string& stamp) {
  if (!Claimed()) return error_;
  Wait();
  last_written_ = bytes;
  return WriteBoth(song_file_, note_file_, bytes, AutosaveNoteText(original_path, saved_at, stamp));
}

std::string Autosave::Wait() {
  if (!pending_.valid()) return {};
  // get() leaves the future invalid, so each outcome is handed out once and a second Wait returns
  // empty.
  std::string why = pending_.get();
  if (!why.empty()) last_written_.clear();  // the next tick tries again
  return why;
}

std::optional<std::string> Autosave::Poll() {
  // A finished write gives a string even on success, an empty one, which sets it apart from
  // nullopt.
  if (!pending_.valid() || WriteUnderWay()) return std::nullopt;
  return Wait();
}

std::optional<std::string> Autosave::FailureNotice(const std::string& why) {
  if (why.empty()) {
    failure_told_ = false;
    return std::nullopt;
  }
  // For the outcomes fail, fail, success, fail, only the first and the last give a notice.
  if (failure_told_) return std::nullopt;
  failure_told_ = true;
  return FillOwnText(OwnText::kAutosaveFailed, {why});
}

void Autosave::Remove() {
  Wait();
  last_written_.clear();
  if (!Claimed()) return;
  std::error_code ec;
  // The note first: a song without its note is never offered.
  fs::remove(note_file_, ec);
  fs::remove(song_file_, ec);
}

bool Autosave::Exists() const {
  std::error_code ec;
  return Claimed() && fs::exists(note_file_, ec) && fs::exists(song_file_, ec);
}

void Autosave::ReleaseLeft() {
  for (const int fd : held_left_) close(fd);
  held_left_.clear();
}

std::vector<LeftAutosave> Autosave::LeftByOtherRuns() {
  // flock also refuses a second descriptor of the same process, so locks kept from an earlier
  // listing would hide those pairs from this one.
  ReleaseLeft();
  std::vector<LeftAutosave> left;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& note = it->path();
    if (note.extension() != kNoteExtension || note.string() == note_file_) continue;
    fs::path song = note;
    song.replace_extension(kSongExtension);
    fs::path lock = note;
    lock.replace_extension(kLockExtension);
    std::error_code exists_ec;
    if (!fs::is_regular_file(song, exists_ec)) continue;
    const int held = HoldLock(lock.string());
    if (held < 0) continue;
    std::ifstream in(note, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LeftAutosave entry{song.string(), note.string(), lock.string(), {}, 0, 0, {}};
    if (!ParseAutosaveNote(text, entry.original_path, entry.saved_at, &entry.original_stamp)) {
      close(held);
      continue;
    }
    // From here the descriptor belongs to held_left_, and ReleaseLeft closes it.
    held_left_.push_back(held);
    std::error_code time_ec;
    entry.note_written = fs::last_write_time(note, time_ec).time_since_epoch().count();
    left.push_back(std::move(entry));
  }
  // Times 100, 200 and 200 put both 200s first, the later written note of the two leading.
  std::stable_sort(left.begin(), left.end(), [](const LeftAutosave& a, const LeftAutosave& b) {
    return a.saved_at != b.saved_at ? a.saved_at > b.saved_at : a.note_written > b.note_written;
  });
  return left;
}

std::string RecoveryLine(const LeftAutosave& left) {
  const std::string name = left.original_path.empty()
                               ? std::string(OwnTextOf(OwnText::kRecoverUntitled))
                               : left.original_path;
  const std::time_t t = static_cast<std::time_t>(left.saved_at);
  std::tm local{};
  // Stays "?" when the time cannot be turned into a local date.
  char when[32] = "?";
  if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  return FillOwnText(OwnText::kRecoverEntry, {name, when});
}

std::vector<uint8_t> ReadLeftSong(const LeftAutosave& left) {
  std::ifstream in(left.song_file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DiscardLeft(const LeftAutosave& left) {
  std::error_code ec;
  // Note first, as in Remove: if the deletion stops halfway, the song left over is not listed
  // again.
  fs::remove(left.note_file, ec);
  fs::remove(left.song_file, ec);
  fs::remove(left.lock_file, ec);
}

}  // namespace zym::app
