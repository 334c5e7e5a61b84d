#include "app/qt/qt_export_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <cmath>

namespace zym::app {

namespace {

// Often enough that a Cancel reaches the worker well within its 100 ms.
constexpr int kPollMilliseconds = 30;

}  // namespace

void QtExportProgress::Follow(AudioExportJob& job) {
  QProgressDialog dialog("Exporting audio...", "Cancel", 0, 100, owner_);
  dialog.setObjectName("AudioExportProgress");
  dialog.setWindowTitle(QString::fromUtf8(kAudioExportCaption.data(),
                                          static_cast<qsizetype>(kAudioExportCaption.size())));
  // Nothing else of the editor runs meanwhile, the tool windows and their keys included.
  dialog.setWindowModality(Qt::ApplicationModal);
  // Shown at once: a short export flashes, a long one is never left without a Cancel.
  dialog.setMinimumDuration(0);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);

  QEventLoop loop;
  QTimer timer;
  timer.setInterval(kPollMilliseconds);
  bool cancelled = false;
  QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
    if (!cancelled) job.Cancel();
    cancelled = true;
    dialog.setLabelText("Cancelling...");
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    if (job.Finished()) {
      loop.quit();
      return;
    }
    dialog.setValue(static_cast<int>(std::floor(job.Progress() * 100.0)));
  });
  timer.start();
  if (!job.Finished()) loop.exec();
  timer.stop();
  dialog.hide();
}

}  // namespace zym::app
