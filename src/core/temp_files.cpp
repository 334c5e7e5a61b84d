#include "core/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace zym {
namespace {

constexpr int kRecords = 128;
constexpr int kNameChars = 6;
constexpr int kPrefixLength = sizeof(kTemporaryPrefix) - 1;
static_assert(kPrefixLength + 31 + kNameChars < sizeof(TemporaryFile::name));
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

// This process's tag ("1f3a-4242-8812345-"), made before its first temporary file and only
// read after that, by signal handlers too; made again in a forked child, which is another
// writer.
char g_tag[32] = {};
int g_tag_length = 0;
std::atomic<pid_t> g_tag_pid{0};
std::mutex g_tag_mutex;

// The first four hex digits of this boot's id; "0000" where the system does not say.
std::string BootTag() {
  char id[8] = {};
  const int fd = open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd >= 0 ? read(fd, id, 4) : -1;
  if (fd >= 0) close(fd);
  std::string tag = n == 4 ? std::string(id, 4) : "0000";
  for (char& c : tag)
    if (!std::isxdigit(static_cast<unsigned char>(c))) c = '0';
  return tag;
}

// The start time of process `pid` in clock ticks after boot (the 22nd field of its stat); -1
// when it cannot be read (no such process, no /proc).
long long StartTimeOf(long long pid) {
  char path[48];
  std::snprintf(path, sizeof path, "/proc/%lld/stat", pid);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[1024];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  // The name in parentheses may hold spaces and parentheses: the fields start after the last.
  const char* p = std::strrchr(text, ')');
  if (!p) return -1;
  for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
  if (!p) return -1;
  char* end = nullptr;
  const long long start = std::strtoll(p + 1, &end, 10);
  return end == p + 1 ? -1 : start;
}

void MakeTag() {
  if (g_tag_pid.load(std::memory_order_acquire) == getpid()) return;
  const std::lock_guard<std::mutex> lock(g_tag_mutex);
  if (g_tag_pid.load(std::memory_order_relaxed) == getpid()) return;
  const std::string tag = BootTag() + "-" + std::to_string(getpid()) + "-" +
                          std::to_string(std::max(0LL, StartTimeOf(getpid()))) + "-";
  g_tag_length = static_cast<int>(std::min(tag.size(), sizeof g_tag - 1));
  std::memcpy(g_tag, tag.data(), static_cast<size_t>(g_tag_length));
  g_tag_pid.store(getpid(), std::memory_order_release);
}

void SpellName(uint64_t bits, char* out) {
  int at = 0;
  for (int i = 0; i < kPrefixLength; ++i) out[at++] = kTemporaryPrefix[i];
  for (int i = 0; i < g_tag_length; ++i) out[at++] = g_tag[i];
  for (int i = 0; i < kNameChars; ++i) out[at++] = kAlphabet[(bits >> (6 * i)) & 63];
  out[at] = '\0';
}

// The writer named by a temporary file's tag.
struct Writer {
  std::string boot;
  long long pid = 0;
  long long start = 0;
};

bool ParseWriter(std::string_view name, Writer& writer) {
  if (!name.starts_with(kTemporaryPrefix) || name.size() < kPrefixLength + kNameChars + 1)
    return false;
  std::string_view tag = name.substr(kPrefixLength, name.size() - kPrefixLength - kNameChars);
  if (tag.size() < 6 || tag.back() != '-') return false;
  tag.remove_suffix(1);
  const size_t first = tag.find('-');
  const size_t second = tag.find('-', first == std::string_view::npos ? first : first + 1);
  if (first != 4 || second == std::string_view::npos) return false;
  auto number = [](std::string_view digits, long long& out) {
    if (digits.empty() || digits.size() > 18) return false;
    out = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  writer.boot = std::string(tag.substr(0, 4));
  return number(tag.substr(first + 1, second - first - 1), writer.pid) &&
         number(tag.substr(second + 1), writer.start) && writer.pid > 0;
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

constexpr int64_t kForeignWriterSeconds = 24 * 60 * 60;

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

CleanupSignalsHeld::CleanupSignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() {
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  errno = saved;
}

bool LeftByDeadWriter(const char* name, int64_t modified, int64_t now) {
  const std::string_view text(name);
  if (!text.starts_with(kTemporaryPrefix)) return false;
  MakeTag();
  Writer writer;
  if (!ParseWriter(text, writer) || writer.boot != std::string_view(g_tag, 4))
    return now - modified > kForeignWriterSeconds;
  const long long start = StartTimeOf(writer.pid);
  if (start < 0) return kill(static_cast<pid_t>(writer.pid), 0) != 0 && errno == ESRCH;
  return start != writer.start;
}

int SweepDeadTemporaryFiles(int folder_fd) {
  const int fd = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return 0;
  }
  const int64_t now = static_cast<int64_t>(time(nullptr));
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, kTemporaryPrefix, kPrefixLength) != 0) continue;
    struct stat st {};
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (LeftByDeadWriter(entry->d_name, static_cast<int64_t>(st.st_mtime), now) &&
        unlinkat(fd, entry->d_name, 0) == 0)
      ++removed;
  }
  closedir(dir);
  return removed;
}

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
  MakeTag();
  CleanupSignalsHeld blocked;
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
