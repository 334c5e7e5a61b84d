// The stopped editor sleeps: no timer runs and the sound output is idle, and a key pressed
// then sounds at once. MIDI notes wake the UI thread themselves instead of a polling timer.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <mutex>

#include "app/commands/command_ids.h"
#include "editor_fixture.h"
#include "midi_in/fake_midi_input.h"
#include "sound/audio_output.h"

namespace zym::app::test {
namespace {

// Starts an editor on a silent sink, lets it stop, play, change its song or receive MIDI, and
// checks that nothing goes on running afterwards. A tap copies the rendered blocks into a buffer
// under a mutex, and the tests read that buffer, the output's sleep state and the list of active
// Qt timers. The waits run the Qt event loop, so timers and queued calls get their turn. The
// editor is given the test's local MIDI port and a tap that captures the fixture, so each test
// ends by destroying the editor while both still exist.
class EditorIdleTest : public EditorTest {
 protected:
  void StartOnSink(midi_in::MidiInputPort& port) {
    // SDL finds no driver of this name, so no real sound device is opened and the result does not
    // depend on the machine. It has to be set before the editor is made.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EditorOptions options;
    options.settings_path = SettingsFile();
    options.messages = &messages;
    options.files = &files;
    options.autosave_folder = AutosaveFolder();
    options.midi_input = &port;
    // A block holds interleaved stereo, so it is 2 * frames samples long. The lock is there
    // because the blocks may arrive on a thread other than the test's.
    options.sink_tap = [this](const int16_t* block, int frames) {
      std::lock_guard lock(mutex);
      heard.insert(heard.end(), block, block + 2 * frames);
    };
    editor = std::make_unique<Editor>(options);
    editor->Start(DemoSongPath(), false);
  }
  // The search goes down from the top-level widgets and from the application object. A timer with
  // no parent in either tree would not be counted.
  std::vector<QTimer*> ActiveTimers() const {
    std::vector<QTimer*> active;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QTimer* t : top->findChildren<QTimer*>())
        if (t->isActive()) active.push_back(t);
    for (QTimer* t : qApp->findChildren<QTimer*>())
      if (t->isActive()) active.push_back(t);
    return active;
  }
  bool Asleep() const { return editor->Output() && editor->Output()->Asleep(); }
  std::vector<int16_t> TakeHeard() {
    std::lock_guard lock(mutex);
    return std::exchange(heard, {});
  }
  size_t HeardSize() {
    std::lock_guard lock(mutex);
    return heard.size();
  }

  std::mutex mutex;
  std::vector<int16_t> heard;
};

TEST_F(EditorIdleTest, StoppedEditorRunsNoTimerAndItsOutputSleepsYetAKeySoundsAtOnce) {
  midi_in::FakeMidiInput no_sequencer(false);
  StartOnSink(no_sequencer);
  ASSERT_NE(editor->Output(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Asleep(); }, 3000)) << "the output renders on";
  QTest::qWait(50);
  EXPECT_TRUE(ActiveTimers().empty()) << ActiveTimers().size() << " timers run while idle";

  // A piano key: heard within 20 ms on the sink's clock, which starts again at the press.
  TakeHeard();
  // The buffer was emptied just before the press, so what is heard from here on starts with the
  // wake-up and the onset can be counted from index 0.
  QTest::keyPress(editor->Window().Score(), Qt::Key_Z);
  // 4800 frames are 100 ms at 48000 frames a second, enough to hold the 20 ms limit (48000 / 50 =
  // 960 frames) with room to spare.
  ASSERT_TRUE(QTest::qWaitFor([&] { return HeardSize() >= 2 * 4800; }, 3000));
  const std::vector<int16_t> woken = TakeHeard();
  size_t onset = 0;
  while (onset < woken.size() && woken[onset] == 0) ++onset;
  ASSERT_LT(onset, woken.size()) << "the key made no sound";
  EXPECT_LE(onset / 2, static_cast<size_t>(48000 / 50));
  QTest::keyRelease(editor->Window().Score(), Qt::Key_Z);

  // Playback runs the display timer; a stop lets everything sleep again.
  editor->TogglePlay();
  EXPECT_FALSE(ActiveTimers().empty());
  QTest::qWait(100);
  EXPECT_FALSE(Asleep());
  editor->TogglePlay();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Asleep(); }, 3000));
  EXPECT_TRUE(ActiveTimers().empty());
  editor.reset();
}

TEST_F(EditorIdleTest, AutosaveTimerRunsOnlyWhileTheSongIsModified) {
  midi_in::FakeMidiInput no_sequencer(false);
  StartOnSink(no_sequencer);
  ASSERT_NE(editor->Autosaves(), nullptr);
  EXPECT_TRUE(ActiveTimers().empty());
  Edit();
  // Playback is stopped, so the display timer is not running and the one timer found is the
  // autosave's.
  EXPECT_EQ(ActiveTimers().size(), 1u) << "a modified song is autosaved by its timer";
  files.answers.push_back(dir.File("saved.zym"));
  editor->Dispatch(cmd::kSaveAs);
  ASSERT_FALSE(editor->State().modified);
  EXPECT_TRUE(ActiveTimers().empty());
  editor.reset();
}

TEST_F(EditorIdleTest, WithASequencerNoTimerWatchesThePortsYetAKeyboardPluggedInLaterIsOpened) {
  midi_in::FakeMidiInput sequencer;
  sequencer.SetPorts({{"Midi Through", true}});
  StartOnSink(sequencer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asleep(); }, 3000));
  EXPECT_TRUE(ActiveTimers().empty()) << ActiveTimers().size() << " timers run while idle";
  // The count is taken once the editor is asleep; an equal count after 50 ms shows that no poll
  // read the list in between.
  const int lists = sequencer.list_count();
  QTest::qWait(50);
  EXPECT_EQ(sequencer.list_count(), lists) << "the port list is read with nothing announced";
  EXPECT_EQ(sequencer.OpenName(), "");

  // "Automatic" takes the keyboard the sequencer announces, and lets go of it when it goes.
  sequencer.SetPorts({{"Midi Through", true}, {"Keys", false}});
  EXPECT_TRUE(QTest::qWaitFor([&] { return sequencer.OpenName() == "Keys"; }, 3000));
  sequencer.SetPorts({{"Midi Through", true}});
  EXPECT_TRUE(QTest::qWaitFor([&] { return sequencer.OpenName().empty(); }, 3000));
  EXPECT_TRUE(ActiveTimers().empty());
  editor.reset();
}

TEST_F(EditorIdleTest, AMidiNoteIsPlayedWithoutAnyoneDrainingThePort) {
  midi_in::FakeMidiInput keyboard;
  keyboard.SetPorts({{"Keys", false}});
  StartOnSink(keyboard);
  ASSERT_EQ(keyboard.OpenName(), "Keys");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asleep(); }, 3000));
  keyboard.Send(60, 100);
  // Rendered: the engine is no longer idle.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->Engine().Idle(); }, 3000));
  // Without the note-off the voice could hold on and the output might not fall asleep again.
  keyboard.SendOff(60);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Asleep(); }, 3000));
  editor.reset();
}

}  // namespace
}  // namespace zym::app::test
