#include "core/temp_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace zym {
namespace {

constexpr int kRecords = 128;
constexpr int kNameChars = 6;
constexpr int kPrefixLength = sizeof(kTemporaryPrefix) - 1;
static_assert(kPrefixLength + kNameChars < sizeof(TemporaryFile::name));
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(sizeof(kAlphabet) - 1 == 64);

// A record is one word, so a signal handler never sees half of one: the live bit, the folder's
// descriptor and the name's six characters (six bits each). A claimed record without the live
// bit names no file yet.
constexpr int kNameBits = 6 * kNameChars;
constexpr uint64_t kNameMask = (uint64_t{1} << kNameBits) - 1;
constexpr uint64_t kLive = uint64_t{1} << 63;
constexpr uint64_t kClaimed = 1;
constexpr int kMaxFolderFd = 1 << (63 - kNameBits);

std::atomic<uint64_t> g_records[kRecords];
static_assert(std::atomic<uint64_t>::is_always_lock_free);

void SpellName(uint64_t bits, char* out) {
  for (int i = 0; i < kPrefixLength; ++i) out[i] = kTemporaryPrefix[i];
  for (int i = 0; i < kNameChars; ++i) out[kPrefixLength + i] = kAlphabet[(bits >> (6 * i)) & 63];
  out[kPrefixLength + kNameChars] = '\0';
}

uint64_t RandomBits() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
    return bits;
  // Without entropy (early boot) a guessable name is still safe: O_EXCL never opens another's.
  static std::atomic<uint64_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t z = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
               (static_cast<uint64_t>(getpid()) << 44);
  z += counter.fetch_add(0x9e3779b97f4a7c15u, std::memory_order_relaxed);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

// Keeps this thread's cleanup signals back while a file exists on disk but is not recorded yet.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~CleanupSignalsBlocked() {
    const int saved = errno;
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
  }
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

void EndBySignal(int sig) {
  RemoveTemporaryFiles();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  // The signal is blocked inside its handler: it ends the process as soon as this returns.
  raise(sig);
}

}  // namespace

void RemoveTemporaryFiles() {
  const int saved = errno;
  for (std::atomic<uint64_t>& record : g_records) {
    const uint64_t r = record.load(std::memory_order_acquire);
    if (!(r & kLive)) continue;
    char name[sizeof(TemporaryFile::name)];
    SpellName(r & kNameMask, name);
    unlinkat(static_cast<int>((r & ~kLive) >> kNameBits), name, 0);
  }
  errno = saved;
}

void InstallTemporaryFileCleanup() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = EndBySignal;
    sigemptyset(&action.sa_mask);
    // All three are held while one cleans up, so a second signal cannot cut the first short.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}

int CreateTemporaryFile(int folder_fd, mode_t mode, TemporaryFile& file) {
  file = TemporaryFile{};
  if (folder_fd < 0 || folder_fd >= kMaxFolderFd) {
    errno = EBADF;
    return -1;
  }
  // Claim a record first, so a full table refuses before anything exists on disk.
  int slot = 0;
  for (; slot < kRecords; ++slot) {
    uint64_t free_record = 0;
    if (g_records[slot].compare_exchange_strong(free_record, kClaimed, std::memory_order_acq_rel))
      break;
  }
  if (slot == kRecords) {
    errno = EMFILE;
    return -1;
  }
  CleanupSignalsBlocked blocked;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint64_t bits = RandomBits() & kNameMask;
    SpellName(bits, file.name);
    const int fd =
        openat(folder_fd, file.name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    g_records[slot].store(kLive | (static_cast<uint64_t>(folder_fd) << kNameBits) | bits,
                          std::memory_order_release);
    file.slot = slot;
    file.folder_fd = folder_fd;
    return fd;
  }
  const int saved = errno;
  g_records[slot].store(0, std::memory_order_release);
  file = TemporaryFile{};
  errno = saved;
  return -1;
}

void DeleteTemporaryFile(TemporaryFile& file) {
  if (file.slot < 0) return;
  const int saved = errno;
  unlinkat(file.folder_fd, file.name, 0);
  errno = saved;
  ForgetTemporaryFile(file);
}

void ForgetTemporaryFile(TemporaryFile& file) {
  if (file.slot < 0) return;
  g_records[file.slot].store(0, std::memory_order_release);
  file = TemporaryFile{};
}

}  // namespace zym
