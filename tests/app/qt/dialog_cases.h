// Every modal dialog of the editor, by the command that opens it, and a way to look at one as
// the user gets it: the editor's real Qt dialog, opened by its command and closed again after
// the look, whatever it finds.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <ostream>

#include "editor_fixture.h"

namespace zym::app::test {

struct DialogCase {
  const char* name;
  int command;
  const char* save_as = nullptr;  // the file its save box is answered with, before the dialog
};

inline void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.name;
}

inline auto AllDialogCases() {
  return ::testing::Values(
      DialogCase{"Instruments", 40005}, DialogCase{"SongProperties", 1002},
      DialogCase{"DefaultPanVolume", 40020}, DialogCase{"MemoryUsage", 40017},
      DialogCase{"Copy", 40012}, DialogCase{"BulkCopy", 40019}, DialogCase{"Pan", 40013},
      DialogCase{"Volume", 40015}, DialogCase{"Transpose", 40014}, DialogCase{"Delete", 40010},
      DialogCase{"SwapTracks", 40257}, DialogCase{"MidiExport", 40259, "out.mid"},
      DialogCase{"AudioExport", 40293}, DialogCase{"Themes", 40290}, DialogCase{"About", 40018});
}

inline std::string DialogCaseName(const ::testing::TestParamInfo<DialogCase>& c) {
  return c.param.name;
}

// Runs `c`'s command in `editor` (started with real dialogs and shown) with the whole song
// selected, so that the range dialogs have a range, and hands its dialog to `inspect` once
// it is up. Closed by done(), not reject(): some dialogs refuse Esc and the close box, and
// the test must end; whatever is still modal after the deadline is hidden, so nothing can
// hang. False when no dialog came up.
inline bool InspectDialog(Editor& editor, ScriptedFiles& files, const TempDir& dir,
                          const DialogCase& c, const std::function<void(QDialog&)>& inspect) {
  editor.Dispatch(cmd::kSelectAll);
  if (c.save_as) files.answers.push_back(dir.File(c.save_as));
  bool seen = false;
  bool inspecting = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (inspecting) return;
    if (!seen && dialog && dialog->isVisible()) {
      seen = inspecting = true;
      inspect(*dialog);
      inspecting = false;
      dialog->done(QDialog::Rejected);
    }
    if (modal && modal->isVisible() && (seen || clock.elapsed() > 10000)) modal->hide();
  });
  poll.start();
  editor.Dispatch(c.command);
  poll.stop();
  return seen;
}

}  // namespace zym::app::test
