// MIDI keyboard input driven through a fake port: the piano path, port loss and return, step
// input, the submenu and its settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <string>
#include <vector>

#include "app/commands/command_ids.h"
#include "app/features/keyboard_piano.h"
#include "app/features/midi_input.h"
#include "app/qt/qt_midi_input.h"
#include "editor_fixture.h"
#include "midi_in/fake_midi_input.h"

namespace zym::app {
namespace {

using midi_in::FakeMidiInput;
using midi_in::PortInfo;

// A note as the host heard it. An off carries no velocity, so MidiNoteOff records it with volume
// 0. The defaulted comparison lets a test check a whole vector, order included.
struct Sound {
  bool on;
  int key, track, pair, volume;
  bool operator==(const Sound&) const = default;
};
// One note written by step input. Its volume is twice the velocity, so velocity 100 is expected as
// 200.
struct Placed {
  int32_t step;
  int key, length, volume;
  bool operator==(const Placed&) const = default;
};

// Plays the editor's part: the flags below decide what it permits, and calls that sound, write or
// report something are appended or counted, so a test can compare the exact sequence. It checks
// nothing itself, so leaving out a refused note is up to MidiInput.
class RecordingMidiHost : public MidiInputHost {
 public:
  bool playing = false;
  bool enable_playing = false;
  bool edit_while_playing = false;
  // Not 0, so a note sent to a default track instead of the current one fails the comparison.
  int track = 2;
  int32_t cursor = 0;
  int drawn_length = 4;
  std::vector<Sound> sounds;
  std::vector<Placed> placed;
  std::vector<std::string> status;
  int lit_changes = 0;

  // Sounding keys and writing notes are separate permissions during playback: enable_playing opens
  // only this one, edit_while_playing only MayEdit.
  bool KeysAllowed() const override { return !playing || enable_playing; }
  bool Playing() const override { return playing; }
  bool MayEdit() const override { return !playing || edit_while_playing; }
  int CurrentTrack() const override { return track; }
  void MidiNoteOn(int key, int t, int pair, int volume) override {
    sounds.push_back({true, key, t, pair, volume});
  }
  void MidiNoteOff(int key, int t, int pair) override {
    sounds.push_back({false, key, t, pair, 0});
  }
  void MidiLitKeysChanged() override { ++lit_changes; }
  void ShowStatus(const std::string& text) override { status.push_back(text); }
  int32_t CursorStep() const override { return cursor; }
  int DrawnLength() const override { return drawn_length; }
  // The cursor is not advanced here. It moves only through SetCursorStep, so a test sees whether
  // MidiInput asked for it.
  void PlaceStepNote(int32_t step, int key, int length, int volume) override {
    placed.push_back({step, key, length, volume});
  }
  void SetCursorStep(int32_t step) override { cursor = step; }
};

// The flag marks a through port, which Automatic skips. The name is what Choose and LoadChoice
// take and what OpenName returns.
const PortInfo kThrough{"Midi Through:Midi Through Port-0", true};
const PortInfo kKeys{"Keys:Keys MIDI 1", false};
const PortInfo kPads{"Pads:Pads MIDI 1", false};

class MidiInputTest : public testing::Test {
 protected:
  MidiInputTest() { port.SetPorts({kThrough, kKeys, kPads}); }
  FakeMidiInput port;
  RecordingMidiHost host;
  // Built from the two members above, which therefore have to be declared first: members are
  // constructed in order and destroyed in reverse, so midi also ends before them.
  MidiInput midi{host, port};
};

// The key is the MIDI note less 24 and the volume is the velocity times two, so notes 24 to 119
// fill keys 0 to 95, while 23 and 120 fall outside. The pair alternates from press to press: the
// three accepted notes get 0, 1 and 0.
TEST_F(MidiInputTest, NotesPlayTheCurrentTrackAtTheirPitchWithVelocityAndLightTheirKeys) {
  midi.Poll();
  ASSERT_EQ(port.OpenName(), kKeys.name);  // Automatic passes over the through port
  port.Send(69, 100);                      // A 440 Hz: key 45
  port.Send(24, 127);                      // the lowest key
  port.Send(119, 1);                       // the highest key
  port.Send(23, 90);                       // below the score: ignored
  port.Send(120, 90);                      // above it: ignored
  midi.Drain();
  EXPECT_EQ(host.sounds,
            (std::vector<Sound>{{true, 45, 2, 0, 200}, {true, 0, 2, 1, 254}, {true, 95, 2, 0, 2}}));
  EXPECT_EQ(midi.LitKeys()[45], 1);
  EXPECT_EQ(midi.LitKeys()[0], 1);
  EXPECT_EQ(midi.LitKeys()[95], 1);

  host.sounds.clear();
  host.track = 9;  // the current track changes while key 45 is held
  port.SendOff(69);
  // Note 23 was not accepted as a press, so its release must yield nothing; the comparison below
  // leaves room only for the off of key 45.
  port.SendOff(23);
  midi.Drain();
  // Ends on the track and pair it began on.
  EXPECT_EQ(host.sounds, (std::vector<Sound>{{false, 45, 2, 0, 0}}));
  EXPECT_EQ(midi.LitKeys()[45], 0);
  EXPECT_EQ(midi.LitKeys()[0], 1);
}

// KeysAllowed is false at first and then true through enable_playing. A refused press leaves no
// trace: it lights nothing, its release is dropped and it uses up no pair, which is why the
// accepted note still gets pair 0.
TEST_F(MidiInputTest, DuringPlaybackNotesFollowTheComputerKeyboardsRule) {
  midi.Poll();
  host.playing = true;
  port.Send(60, 64);
  port.SendOff(60);  // its press was refused: no off of "its" pair either
  midi.Drain();
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_EQ(host.lit_changes, 0);

  host.enable_playing = true;
  port.Send(60, 64);
  midi.Drain();
  EXPECT_EQ(host.sounds, (std::vector<Sound>{{true, 36, 2, 0, 128}}));
  EXPECT_TRUE(host.placed.empty());  // never step input while playing, even if it is on
}

// A held key must not go on sounding when its port vanishes. One Poll notices the loss, ends the
// key on the track and pair it began with, and opens the next port that Automatic accepts.
TEST_F(MidiInputTest, APortThatGoesIsClosedQuietlyAndReopenedWhenItReturns) {
  midi.Poll();
  port.Send(69, 100);
  midi.Drain();
  host.sounds.clear();

  port.SetPorts({kThrough, kPads});  // the keyboard is unplugged with key 45 held
  midi.Poll();
  // Automatic moves on to the next real device; the held key is ended and unlit.
  EXPECT_EQ(host.sounds, (std::vector<Sound>{{false, 45, 2, 0, 0}}));
  EXPECT_EQ(midi.LitKeys()[45], 0);
  EXPECT_EQ(port.OpenName(), kPads.name);

  // The chosen port is absent at this point. Choose closes the pads at once and opens nothing
  // instead, because a named choice does not fall back to another device.
  midi.Choose(kKeys.name);
  EXPECT_EQ(port.OpenName(), "");
  port.SetPorts({kThrough});
  // Two polls while the port is still missing: a message given on each poll would be counted twice
  // below.
  midi.Poll();
  midi.Poll();
  port.SetPorts({kThrough, kKeys});
  midi.Poll();
  EXPECT_EQ(port.OpenName(), kKeys.name);
  port.Send(70, 10);
  midi.Drain();
  // Pair 1 shows that the alternation runs on across the loss of the port, since key 45 had pair 0
  // before it.
  EXPECT_EQ(host.sounds.back(), (Sound{true, 46, 2, 1, 20}));
  // The loss said nothing; the chosen port missing said so once, however often it was polled.
  ASSERT_EQ(host.status.size(), 1u);
  EXPECT_NE(host.status[0].find(kKeys.name), std::string::npos);
}

// Each case runs once with Automatic and once with a named port. Automatic stays silent in all
// four, while the named port gives one message over two polls, holding its name but not the
// library's words.
TEST(MidiInputFailures, OnlyANamedPortThatCannotBeHadSaysSoOnceInOurWords) {
  struct Case {
    const char* name;
    bool available;
    std::vector<PortInfo> ports;
    // Left empty where the open is not made to fail.
    std::string fail_open;  // the library's words for a refused open
  };
  const std::vector<Case> cases = {
      {"no sequencer", false, {}, ""},
      {"no device", true, {}, ""},
      {"only the through port", true, {kThrough}, ""},
      {"no permission", true, {kKeys}, "MidiInAlsa::openPort: permission denied"},
  };
  for (const Case& c : cases) {
    for (const std::string& choice : {std::string(kMidiPortAutomatic), kKeys.name}) {
      SCOPED_TRACE(std::string(c.name) + ", " + choice);
      FakeMidiInput port(c.available);
      port.SetPorts(c.ports);
      // Armed before the first Poll, because that is where the open is tried.
      if (!c.fail_open.empty()) port.FailNextOpen(c.fail_open);
      RecordingMidiHost host;
      MidiInput midi(host, port);
      midi.LoadChoice(choice, false);
      midi.Poll();
      midi.Poll();
      midi.Drain();
      // The streamed status.front() is evaluated only when the expectation fails, so it is not
      // called on an empty vector.
      if (choice == kMidiPortAutomatic) {
        // Automatic asks for nothing in particular: no MIDI at all is no news.
        EXPECT_TRUE(host.status.empty()) << host.status.front();
        continue;
      }
      // Asserted, not just expected, because the lines below index status[0].
      ASSERT_EQ(host.status.size(), 1u);
      EXPECT_NE(host.status[0].find(kKeys.name), std::string::npos) << host.status[0];
      EXPECT_EQ(host.status[0].find("MidiIn"), std::string::npos) << host.status[0];
      EXPECT_EQ(host.status[0].find("permission denied"), std::string::npos) << host.status[0];
    }
  }
  // "None" asks for nothing, so nothing can fail.
  FakeMidiInput port(false);
  RecordingMidiHost host;
  MidiInput midi(host, port);
  midi.LoadChoice(kMidiPortNone, false);
  midi.Poll();
  EXPECT_TRUE(host.status.empty());
}

// With length 4 the cursor goes from 16 to 20 and 24, then with length 2 to 26. The release of
// note 69 neither writes nor moves anything, so the second note lies directly after the first.
TEST_F(MidiInputTest, StepInputPlacesAtTheCursorAndAdvancesByTheDrawnLength) {
  midi.LoadChoice(kMidiPortAutomatic, true);
  midi.Poll();
  host.cursor = 16;
  port.Send(69, 100);
  port.SendOff(69);
  port.Send(72, 127);
  midi.Drain();
  // Changed only after the drain above, so the first two notes have length 4 and the third has
  // length 2.
  host.drawn_length = 2;
  port.Send(60, 30);
  port.Send(10, 30);  // off the score: neither placed nor does the cursor move
  midi.Drain();
  EXPECT_EQ(host.placed,
            (std::vector<Placed>{{16, 45, 4, 200}, {20, 48, 4, 254}, {24, 36, 2, 60}}));
  EXPECT_EQ(host.cursor, 26);
  // Step input also sounds the note, as a played key would.
  EXPECT_EQ(host.sounds.size(), 4u);

  midi.SetStepInput(false);
  port.Send(61, 30);
  midi.Drain();
  EXPECT_EQ(host.placed.size(), 3u);
  EXPECT_EQ(host.cursor, 26);
}

// Writing during playback is governed by MayEdit, not KeysAllowed: enable_playing stays false
// throughout, yet the second press is placed once edit_while_playing is set.
TEST_F(MidiInputTest, StepInputDuringPlaybackWritesOnlyWhereEditingIsAllowed) {
  midi.LoadChoice(kMidiPortAutomatic, true);
  midi.Poll();
  host.playing = true;
  host.cursor = 8;
  port.Send(69, 100);
  port.SendOff(69);
  midi.Drain();
  EXPECT_TRUE(host.placed.empty());
  // A refused note must not advance the cursor, or the next accepted one would leave a gap.
  EXPECT_EQ(host.cursor, 8);

  host.edit_while_playing = true;
  port.Send(69, 100);
  midi.Drain();
  EXPECT_EQ(host.placed, (std::vector<Placed>{{8, 45, 4, 200}}));
  EXPECT_EQ(host.cursor, 12);
}

// Two fixed entries come first, then the ports in the order they are reported. A chosen port that
// is absent is added at the end.
TEST_F(MidiInputTest, TheSubmenuListsNoneAutomaticAndEveryPortWithTheChoiceChecked) {
  // Builds the list anew on each call, so it shows the state after the latest Choose or Poll. A
  // star marks the checked entry.
  auto labels = [&] {
    std::vector<std::string> out;
    for (const MidiMenuEntry& e : midi.MenuEntries())
      out.push_back(e.label + (e.checked ? "*" : ""));
    return out;
  };
  midi.LoadChoice("", false);  // no key in the settings file: Automatic
  midi.Poll();
  EXPECT_EQ(labels(), (std::vector<std::string>{"None", "Automatic*", kThrough.name, kKeys.name,
                                                kPads.name}));
  // Choose takes effect without a Poll: the open port is checked directly after it.
  midi.Choose(kPads.name);
  EXPECT_EQ(midi.Choice(), kPads.name);
  EXPECT_EQ(port.OpenName(), kPads.name);
  midi.Choose(kMidiPortNone);
  EXPECT_EQ(port.OpenName(), "");
  EXPECT_EQ(labels()[0], "None*");

  // A remembered port that is not plugged in stays chosen and listed.
  midi.LoadChoice("Old Synth", false);
  midi.Poll();
  EXPECT_EQ(labels().back(), "Old Synth*");
  EXPECT_EQ(port.OpenName(), "");
}

// --- the editor with a fake port ---

class EditorMidiInputTest : public test::EditorTest {
 protected:
  // midi_input has to be set before Start, which creates the editor with it. A test that wants
  // another port overwrites the pointer before its own Start.
  EditorMidiInputTest() {
    port.SetPorts({kThrough, kKeys});
    midi_input = &port;
  }
  QtMidiInput& Midi() { return editor->MidiKeyboard(); }
  std::vector<std::string> SubmenuLabels() {
    QMenu* sub = Midi().Submenu();
    // Emitted by hand, because the entries are refreshed when the menu is about to open and the
    // test opens none.
    Q_EMIT sub->aboutToShow();
    std::vector<std::string> out;
    for (QAction* a : sub->actions())
      out.push_back(a->text().toStdString() + (a->isChecked() ? "*" : ""));
    return out;
  }
  FakeMidiInput port;
};

TEST_F(EditorMidiInputTest, NotesLightTheKeyColumnAndSettingsKeepTheChoice) {
  Start();
  ASSERT_EQ(port.OpenName(), kKeys.name);
  EXPECT_EQ(SubmenuLabels(),
            (std::vector<std::string>{"None", "Automatic*", kThrough.name, kKeys.name}));
  EXPECT_FALSE(Midi().StepInputAction()->isChecked());

  port.Send(69, 100);
  Midi().Drain();
  EXPECT_EQ(editor->Renderer().lit_keys[45], 1);
  port.SendOff(69);
  Midi().Drain();
  EXPECT_EQ(editor->Renderer().lit_keys[45], 0);
  EXPECT_EQ(EventCount(editor->Song().current_track), 0);  // no step input: nothing written

  // Entry 3 is the keyboard, after None, Automatic and the through port.
  Midi().Submenu()->actions()[3]->trigger();
  Midi().StepInputAction()->trigger();
  // The settings have to be on disk before the file is read below, so the exit is requested first.
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(test::ReadText(SettingsFile()));
  EXPECT_EQ(ini.GetString("MIDI_INPUT", "Port", ""), kKeys.name);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(ini.GetInt("MIDI_INPUT", "StepInput", -1), 1);

  // A second editor starts from the saved file. Without the through port the keyboard moves from
  // entry 3 to entry 2, so the check mark shows that the choice is kept by name and not by
  // position.
  editor.reset();
  port.SetPorts({kKeys});
  Start();
  EXPECT_EQ(SubmenuLabels(), (std::vector<std::string>{"None", "Automatic", kKeys.name + "*"}));
  EXPECT_TRUE(Midi().StepInputAction()->isChecked());
}

// An event tuple begins with step, key, length and volume. With the cursor at s, the notes lie at
// s and s + 3 and the cursor ends at s + 6. Both arrive in one drain, yet each is an undo step of
// its own.
TEST_F(EditorMidiInputTest, StepInputWritesAtTheCursorWithTheDrawnLengthAndUndoesNoteByNote) {
  WriteSettings("[MIDI_INPUT]\nPort=Automatic\nStepInput=1\n");
  Start();
  SongData& song = editor->Song();
  song.edit.drawn_length = 3;
  const int track = song.current_track;
  const int32_t start = Midi().Cursor();
  port.Send(69, 100);
  port.SendOff(69);
  port.Send(60, 127);
  port.SendOff(60);
  Midi().Drain();
  const auto events = zym::test::Events(song, track);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(std::get<0>(events[0]), start);
  EXPECT_EQ(std::get<1>(events[0]), 45);
  EXPECT_EQ(std::get<2>(events[0]), 3);
  EXPECT_EQ(std::get<3>(events[0]), 200);
  EXPECT_EQ(std::get<0>(events[1]), start + 3);
  EXPECT_EQ(std::get<1>(events[1]), 36);
  EXPECT_EQ(std::get<3>(events[1]), 254);
  EXPECT_EQ(Midi().Cursor(), start + 6);

  editor->Dispatch(cmd::kUndo);
  EXPECT_EQ(EventCount(track), 1);
  editor->Dispatch(cmd::kUndo);
  EXPECT_EQ(EventCount(track), 0);
}

TEST_F(EditorMidiInputTest, TheCursorFollowsAScrollAndTheViewFollowsTheCursor) {
  WriteSettings("[MIDI_INPUT]\nPort=Automatic\nStepInput=1\n");
  Start();
  SongData& song = editor->Song();
  ScoreView& view = editor->View();
  song.edit.drawn_length = 16;
  const int32_t m = view.MeasureSteps();
  const int32_t shown = (view.client_width - KEY_COLUMN_WIDTH) / view.note_width;
  // With less room the scroll could stop short of its target, and the positions expected below
  // would not hold.
  ASSERT_GT(view.step_limit, 4 * m + shown) << "room to scroll";

  view.ScrollSteps(kThumbPosition, 2 * m);  // the user scrolls: the next note goes there
  port.Send(69, 100);
  Midi().Drain();
  EXPECT_EQ(std::get<0>(zym::test::Events(song, song.current_track).at(0)), 2 * m);

  // Notes beyond the right edge bring their measure to the left edge, and go on from there.
  const int notes = shown / 16 + 1;
  // The division rounds down and one is added, so 16 * notes exceeds the visible width: with 60
  // steps shown, notes is 4 and the last one starts 64 steps after the first.
  for (int i = 0; i < notes; ++i) {
    // Key 45 is still held from the note before, so each turn releases it before pressing it
    // again.
    port.SendOff(69);
    port.Send(69, 100);
  }
  Midi().Drain();
  const int32_t cursor = Midi().Cursor();
  EXPECT_EQ(cursor, 2 * m + 16 * (notes + 1));
  // Rounds the last note's step down to the start of its measure: with measures of 12 steps, step
  // 100 would give 96.
  EXPECT_EQ(view.left_step, (cursor - 16) - (cursor - 16) % m) << "the last note's measure";
  EXPECT_EQ(zym::test::Events(song, song.current_track).size(), static_cast<size_t>(notes + 1));
}

// With "Edit While Playing" step input writes during playback, where the cursor is: the view
// following the play position does not carry the cursor along. Off, playback refuses it.
TEST_F(EditorMidiInputTest, EditWhilePlayingLetsStepInputWriteAtTheCursorDuringPlayback) {
  // Each setting gets a new editor, because the option is written to the settings file before
  // Start.
  for (const bool on : {false, true}) {
    editor.reset();
    WriteSettings(std::string("[MIDI_INPUT]\nPort=Automatic\nStepInput=1\n[WINDOW]\n") +
                  "EditWhilePlaying=" + (on ? "1" : "0") + "\n");
    Start();
    SongData& song = editor->Song();
    song.edit.drawn_length = 2;
    const int32_t start = Midi().Cursor();
    editor->PlayerCommand(1002);
    ASSERT_TRUE(editor->Playing());
    // Imitates the view following playback, two measures on. A note written at the view's left
    // edge instead of the cursor would fail below.
    editor->View().ScrollSteps(kThumbPosition, start + 2 * editor->View().MeasureSteps());
    port.Send(69, 100);
    port.SendOff(69);
    Midi().Drain();
    const auto events = zym::test::Events(song, song.current_track);
    if (!on) {
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(Midi().Cursor(), start);
    } else {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(std::get<0>(events[0]), start);
      EXPECT_EQ(Midi().Cursor(), start + 2);
      // False means that nothing was left to publish: the written note had already been passed to
      // the engine.
      EXPECT_FALSE(editor->Engine().PublishSongIfChanged(song)) << "the sequencer has it";
    }
    editor->PlayerCommand(1003);
    Midi().Drain();
    EXPECT_EQ(Midi().Cursor(), on ? start + 2 : start) << "the view's moves while playing "
                                                          "are no scroll once it stops";
  }
}

// The renderer's array joins the keys held on two keyboards, so a release on one must clear only
// its own key and leave the other's lit.
TEST_F(EditorMidiInputTest, BothKeyboardsKeysStayLitTogether) {
  Start();
  port.Send(69, 100);  // key 45 from the MIDI keyboard
  Midi().Drain();
  editor->Piano().PianoKeyDown('Z', false);  // key 33 from the computer keyboard
  EXPECT_EQ(editor->Renderer().lit_keys[33], 1);
  EXPECT_EQ(editor->Renderer().lit_keys[45], 1);
  editor->Piano().PianoKeyUp('Z');
  EXPECT_EQ(editor->Renderer().lit_keys[33], 0);
  EXPECT_EQ(editor->Renderer().lit_keys[45], 1) << "still held on the MIDI keyboard";
  port.SendOff(69);
  Midi().Drain();
  EXPECT_EQ(editor->Renderer().lit_keys[45], 0);
}

TEST_F(EditorMidiInputTest, WithoutAnnouncementsAKeyboardIsFoundOnReturnOrWhenTheMenuOpens) {
  // Available, but without announcing port changes, so a SetPorts alone does not make the editor
  // look again.
  FakeMidiInput unwatched(true, false);
  unwatched.SetPorts({kThrough});
  midi_input = &unwatched;
  Start();
  EXPECT_EQ(unwatched.OpenName(), "");
  unwatched.SetPorts({kThrough, kKeys});
  EXPECT_EQ(unwatched.OpenName(), "") << "nothing rereads the list on its own";
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(unwatched.OpenName(), kKeys.name);

  // The keyboard goes and the pads come with no reread in between, so opening the submenu has to
  // replace the lost port as well as list the new one.
  unwatched.SetPorts({kThrough});
  unwatched.SetPorts({kThrough, kPads});
  EXPECT_EQ(SubmenuLabels(),
            (std::vector<std::string>{"None", "Automatic*", kThrough.name, kPads.name}));
  EXPECT_EQ(unwatched.OpenName(), kPads.name);
}

TEST_F(EditorMidiInputTest, WithoutASequencerAutomaticSaysNothingAndEditingGoesOn) {
  FakeMidiInput none(false);
  midi_input = &none;
  Start();
  const QString said = editor->InfoLineText();
  EXPECT_FALSE(said.contains("MIDI")) << said.toStdString();
  Midi().Poll();
  Edit();
  EXPECT_FALSE(editor->Window().windowTitle().isEmpty());
  EXPECT_EQ(SubmenuLabels(), (std::vector<std::string>{"None", "Automatic*"}));
}

TEST_F(EditorMidiInputTest, TheSystemInputWithoutASequencerIsSilentUnlessAPortWasChosen) {
  // With a sequencer present the result would depend on the devices of the machine, so the test
  // runs only where there is none.
  if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
  // A null pointer makes the editor use the system's own input instead of a fake.
  midi_input = nullptr;
  Start();
  EXPECT_FALSE(editor->InfoLineText().contains("MIDI")) << editor->InfoLineText().toStdString();
  Edit();
  editor->MidiKeyboard().Model().Choose("Keys:Keys MIDI 1");
  const std::string said = editor->InfoLineText().toStdString();
  EXPECT_NE(said.find("MIDI input Keys:Keys MIDI 1 cannot be opened"), std::string::npos) << said;
  EXPECT_EQ(said.find("MidiInAlsa"), std::string::npos) << said;
}

}  // namespace
}  // namespace zym::app
