#include "app/qt/signal_quit.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/temp_files.h"

namespace zym::app {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only lock-free atomics and plain ints are safe to touch from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> received{0};
int wake_write = -1;

void OnQuitSignal(int sig) {
  const int saved_errno = errno;
  RemoveTemporaryFiles();
  int expected = 0;
  if (!received.compare_exchange_strong(expected, sig)) {
    // The second signal: the user insists, so the default action ends the process when the
    // handler returns (the signal is blocked until then).
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  } else {
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte may be dropped.
    [[maybe_unused]] const ssize_t n = write(wake_write, &byte, 1);
  }
  errno = saved_errno;
}

}  // namespace

void InstallSignalQuit(std::function<void()> quit) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::fprintf(stderr, "zymbala: signals will not end the editor: %s\n", std::strerror(errno));
    return;
  }
  wake_write = fds[1];
  auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [notifier, read_end = fds[0], quit = std::move(quit)] {
                     char bytes[16];
                     while (read(read_end, bytes, sizeof bytes) > 0) {
                     }
                     // The pipe is only written once; quit must not run again from a later
                     // wake-up of a nested event loop.
                     notifier->setEnabled(false);
                     quit();
                   });

  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : kQuitSignals) sigaddset(&action.sa_mask, sig);
  // Calls the UI thread is in when a signal arrives carry on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int sig : kQuitSignals) {
    // An ignored signal stays ignored: `nohup` and a shell's background job ask for that.
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

int ReceivedQuitSignal() {
  return received.load();
}

}  // namespace zym::app
