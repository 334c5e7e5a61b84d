// An editor started offscreen with a settings file of its own, the recording message fake
// and a scripted file chooser.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/commands/command_ids.h"
#include "app/features/audio_export.h"
#include "app/ini_file.h"
#include "app/qt/editor.h"
#include "core/range_commands.h"
#include "support/recording_messages.h"
#include "support/song_fixtures.h"

namespace zym::app::test {

using zym::test::DemoSongPath;
using zym::test::TempDir;

// Answers each dialog with the next scripted name; nothing scripted means Cancel.
class ScriptedFiles : public FileChooser, public PviChooser {
 public:
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> offered;  // what each save or export dialog offered

  std::optional<std::string> Next() {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> ChooseSongToOpen(int) override { return Next(); }
  std::optional<std::string> ChoosePviToOpen(int, const std::string& name) override {
    offered_pvi.push_back(name);
    return Next();
  }
  std::optional<std::string> ChoosePviToSave(int, const std::string& name) override {
    offered_pvi.push_back(name);
    return Next();
  }
  bool ConfirmCreate(const std::string&) override { return true; }
  std::vector<std::string> offered_pvi;
  std::optional<std::string> ChooseSongToSave(int, const std::string& current) override {
    offered.push_back(current);
    return Next();
  }
  std::optional<std::string> ChooseMidiTarget(int, const std::string& initial) override {
    offered.push_back(initial);
    return Next();
  }
  std::optional<std::string> ChooseMidiToImport() override {
    ++imports_asked;
    return Next();
  }
  int imports_asked = 0;  // how often the import dialog was shown
  std::optional<std::string> ChooseAudioTarget(const std::string& initial, Container,
                                               bool folder) override {
    offered.push_back(initial);
    audio_folders.push_back(folder);
    return Next();
  }
  std::vector<bool> audio_folders;  // whether each audio target asked for was a folder
};

// Follows an export to its end, or cancels it once its progress reaches `cancel_at`.
class ScriptedProgress : public ExportProgress {
 public:
  std::optional<double> cancel_at;
  int followed = 0;

  void Follow(AudioExportJob& job) override {
    ++followed;
    while (!job.Finished()) {
      if (cancel_at && job.Progress() >= *cancel_at) job.Cancel();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

// Answers each dialog from a script (OK once it runs out), after letting `edit` change its
// model as a user would; records the names of the dialogs shown.
class ScriptedDialogs : public DialogPresenter {
 public:
  std::deque<DialogAnswer> answers;
  std::function<void(DialogModel&)> edit;
  std::vector<std::string> shown;

  DialogAnswer Run(DialogModel& model) override {
    shown.emplace_back(model.Name());
    if (edit) edit(model);
    if (answers.empty()) return DialogAnswer::kOk;
    const DialogAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

inline std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = zym::test::ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

class EditorTest : public ::testing::Test {
 protected:
  // The sound opens at its first use, so a driver a test names holds until its editor goes.
  void TearDown() override {
    editor.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  std::string SettingsFile() const { return dir.File("zymbala.ini"); }
  std::string AutosaveFolder() const { return dir.File("autosave"); }
  void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }

  void Start(const std::string& command_line = {}, bool show = false) {
    EditorOptions options;
    options.settings_path = SettingsFile();
    options.sound = SoundOutput::kNone;
    options.messages = &messages;
    options.files = &files;
    options.pvi_files = &files;
    options.dialogs = real_dialogs ? nullptr : &dialogs;
    options.export_progress = &progress;
    options.year = 2026;
    options.autosave_folder = AutosaveFolder();
    options.recovery = recovery;
    options.midi_input = midi_input;
    editor = std::make_unique<Editor>(options);
    editor->Start(command_line, show);
  }

  // The window on screen, active, with the keyboard on the score: where shortcuts and key
  // presses go as they do for a user.
  void StartShown(const std::string& command_line = {}) {
    Start(command_line, true);
    WaitUntilShown();
  }
  // The main window exposed, the tool windows that follow its first paint shown, and the main
  // window active: the offscreen platform activates the window shown last (a tool window) a
  // little later; a desktop leaves the main window active.
  void WaitUntilShown() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->Window()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->PlayerBar().isVisible() && editor->TrackBar().isVisible(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
      editor->Window().activateWindow();
      return QApplication::activeWindow() == &editor->Window();
    }));
    editor->Window().Score()->setFocus();
  }

  // The demo song with the sound on the silent sink's own thread, as without a device: the
  // thread sanitizer then sees the audio thread and the UI meet.
  void StartWithSilentSink() {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EditorOptions options;
    options.settings_path = SettingsFile();
    options.messages = &messages;
    options.files = &files;
    editor = std::make_unique<Editor>(options);
    editor->Start(DemoSongPath(), false);
  }

  std::string Title() const { return editor->Window().windowTitle().toStdString(); }
  bool Enabled(int command) const { return editor->Menu().ItemAction(command)->isEnabled(); }
  bool Checked(int command) const { return editor->Menu().ItemAction(command)->isChecked(); }
  // A change through the Operations menu: transpose the current track up.
  void Edit() { editor->Dispatch(range_cmd::kCurrentTransposeUp); }
  int EventCount(int track) const {
    return static_cast<int>(zym::test::Events(editor->Song(), track).size());
  }

  TempDir dir;
  RecordingMessages messages;
  ScriptedFiles files;
  ScriptedDialogs dialogs;
  ScriptedProgress progress;
  bool real_dialogs = false;  // the Qt dialogs instead of the script
  // Answers the offer of autosaved songs; null: no offer.
  RecoveryPresenter* recovery = nullptr;
  // The MIDI input the editor reads; null: the system's.
  midi_in::MidiInputPort* midi_input = nullptr;
  std::unique_ptr<Editor> editor;
};

}  // namespace zym::app::test
