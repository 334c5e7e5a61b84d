// File > Import MIDI...: the question, the dialog, the new untitled song, damaged files and the
// report of what was left out.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/qt/qt_file_chooser.h"
#include "app/qt/qt_message_box.h"
#include "core/list_check.h"
#include "core/song_file.h"
#include "dialog_models/midi_import_model.h"
#include "editor_fixture.h"
#include "midi/midi_import.h"
#include "midi/midi_writer.h"

namespace zym::app::test {
namespace {

using Shown = RecordingMessages::Shown;

// Imports MIDI files through the menu command and compares the song that results, byte for byte in
// its saved form, with one built by calling the parser and builder directly. Control passes from
// the question about the open song to the file chooser, then to the import dialog, and a cancel at
// any of them leaves the song as it was. The tests queue their answers beforehand, or set
// dialogs.edit to act on the dialog's model. Two tests open real Qt boxes and work them from a
// timer, because the call that shows a modal box does not return until it closes.
class MidiImportTest : public EditorTest {
 protected:
  // The demo's export, and the song the import makes of it.
  std::string DemoMidi() {
    // Only EXPECT checks fit in here: the ASSERT forms return without a value, which a function
    // returning a string cannot do.
    auto demo = zym::test::NewSong();
    EXPECT_TRUE(LoadSong(*demo, DemoSongPath()));
    const std::string path = dir.File("demo.mid");
    zym::test::WriteBytes(path, SerializeStandardMidi(*demo, DefaultMidiExportOptions(2026)));
    return path;
  }
  static std::vector<uint8_t> Imported(const std::string& path) {
    std::vector<uint8_t> bytes;
    SmfFile file;
    EXPECT_TRUE(ReadMidiFile(path, bytes));
    EXPECT_TRUE(ParseMidiBytes(bytes, file));
    auto song = zym::test::NewSong();
    // The empty options stand for an import with nothing chosen in the dialog, so the result
    // matches a dialog that was accepted untouched.
    BuildSongFromSmf(file, {}, *song);
    return SerializeSong(*song);
  }
};

TEST_F(MidiImportTest, ImportsIntoANewUntitledModifiedSong) {
  const std::string midi = DemoMidi();
  const std::vector<uint8_t> midi_bytes = zym::test::ReadBytes(midi);
  Start();
  // The edit makes the song modified, which is what brings up the question, and the selection is
  // made so that the test can see the import drop it.
  Edit();
  editor->Dispatch(cmd::kSelectAll);
  ASSERT_TRUE(editor->CurrentSelection().Active());
  files.answers.push_back(midi);
  messages.Answer(MessageButton::Ok);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{33, 39, MessageStyle::Question}}))
      << "the question Open asks";
  EXPECT_EQ(files.imports_asked, 1);
  // A text box would appear here if the import had to report notes it left out.
  EXPECT_TRUE(messages.texts.empty()) << "nothing of the demo is left out";

  EXPECT_EQ(SerializeSong(editor->Song()), Imported(midi));
  EXPECT_EQ(CheckSongLists(editor->Song()), "");
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_FALSE(Enabled(cmd::kUndo)) << "nothing to undo";
  EXPECT_FALSE(editor->CurrentSelection().Active());
  EXPECT_EQ(editor->TrackBar().WaitText(), "120");
  EXPECT_TRUE(editor->Recent().IsEmpty(0)) << "a MIDI file is not a recent song";

  // Save asks for a name and never writes over the MIDI file.
  editor->Dispatch(cmd::kSaveKey);  // Ctrl+S, the dialog cancelled
  EXPECT_EQ(files.offered, std::vector<std::string>{"Untitled"});
  // The untitled song must not have taken the MIDI file's path as its own, or this Save would have
  // replaced the source.
  EXPECT_EQ(zym::test::ReadBytes(midi), midi_bytes);
  const std::string saved = dir.File("imported.zym");
  files.answers.push_back(saved);
  editor->Dispatch(cmd::kSave);
  EXPECT_EQ(zym::test::ReadBytes(saved), Imported(midi));
  EXPECT_EQ(Title(), "imported.zym - Zymbala 3");
}

TEST_F(MidiImportTest, CancellingTheQuestionOrTheDialogChangesNothing) {
  const std::string midi = DemoMidi();
  Start(DemoSongPath());
  Edit();
  const std::vector<uint8_t> before = SerializeSong(editor->Song());
  messages.Answer(MessageButton::Cancel);
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(files.imports_asked, 0) << "no dialog after Cancel";
  // The cancelled question left the file name in the queue. It is removed so that the chooser,
  // reached this time, finds nothing and counts as cancelled.
  files.answers.clear();
  editor->Dispatch(cmd::kImportMidi);  // answered OK, then the dialog cancelled
  // The counter runs over both dispatches: the first never reached the chooser, the second did.
  EXPECT_EQ(files.imports_asked, 1);
  EXPECT_EQ(SerializeSong(editor->Song()), before);
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3");
}

TEST_F(MidiImportTest, ADamagedFileIsNamedWithWhyAndChangesNothing) {
  const std::string bad = dir.File("bad.mid");
  zym::test::WriteBytes(bad, {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0,  1, 0,    1,  0,
                              96,  'M', 'T', 'r', 'k', 0, 0, 0, 40, 0, 0x90, 60, 100});
  Start(DemoSongPath());
  const std::vector<uint8_t> before = SerializeSong(editor->Song());
  struct Case {
    std::string path;
    int message;
    std::string why;
  };
  // A file that opens but cannot be understood gives message 12, a file that is not there gives
  // 46. The song was just loaded and not edited, so no question comes first and exactly one
  // message is expected.
  for (const Case& c : {Case{bad, 12, "is cut off (track 1, byte 22)"},
                        {DemoSongPath(), 12, "is not a Standard MIDI File"},
                        {dir.File("gone.mid"), 46, "does not exist"}}) {
    messages.shown.clear();
    messages.file_failures.clear();
    files.answers.push_back(c.path);
    editor->Dispatch(cmd::kImportMidi);
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{c.message, 14, MessageStyle::Plain}})) << c.path;
    // The recorded failure is the full path, a space and the reason.
    EXPECT_EQ(messages.file_failures, std::vector<std::string>{c.path + " " + c.why});
    EXPECT_EQ(SerializeSong(editor->Song()), before);
    EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  }
}

// Nine melody channels, each with one note, and a note below the keys.
std::vector<uint8_t> NineChannels() {
  std::vector<uint8_t> body;
  for (uint8_t c = 0; c < 10; ++c)
    if (c != 9) body.insert(body.end(), {0x00, static_cast<uint8_t>(0x90 | c), 60, 100});
  // Note 10 lies below the song's keys, so it has to turn up in the listing instead of in the
  // song.
  body.insert(body.end(), {0x00, 0x90, 10, 100, 0x60, 0xFF, 0x2F, 0x00});
  // The length is passed because the text contains zero bytes; without it the string would end
  // after "MThd". The 21 characters stop one short of the track's length field, whose last byte is
  // added below.
  const std::string head = std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0", 21);
  std::vector<uint8_t> midi(head.begin(), head.end());
  // The body is nine notes of 4 bytes and a tail of 8, 44 in all, so its length fits in this
  // single byte. A body over 255 bytes would need the higher bytes too.
  midi.push_back(static_cast<uint8_t>(body.size()));
  for (const uint8_t byte : body) midi.push_back(byte);
  return midi;
}

TEST_F(MidiImportTest, TheImportDialogListsWhatWillNotFitBeforeImporting) {
  const std::string path = dir.File("nine.mid");
  zym::test::WriteBytes(path, NineChannels());
  Start();
  std::string listing;
  // Runs while the dialog would be open, so the listing is read before anything is imported. The
  // name is checked first because the static_cast below relies on the model being this type.
  dialogs.edit = [&](DialogModel& model) {
    ASSERT_EQ(model.Name(), MidiImportModel::kName);
    listing = static_cast<MidiImportModel&>(model).Listing();
  };
  files.answers.push_back(path);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"MIDIIMPORT"});
  // Channels are counted from 1 here, so channel 9 is the loop's c = 8. One of the nine melody
  // notes found no track; the other eight did.
  EXPECT_EQ(listing,
            "Not all of the MIDI file fits into a song. Left out:\n"
            "- channel 9, notes of voices no melody track was left for: 1\n"
            "- notes outside the 96 keys: 1");
  EXPECT_TRUE(messages.texts.empty()) << "the listing was shown before the import";
  // Channel 0 sent keys 60 and 10, and only the first is on the track.
  EXPECT_EQ(EventCount(0), 1);
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
}

TEST_F(MidiImportTest, TheStepsPerBeatChosenInTheDialogAreImportedAndKept) {
  const std::string midi = DemoMidi();
  Start(DemoSongPath());
  const std::vector<uint8_t> before = SerializeSong(editor->Song());
  // Cancelled: nothing changes.
  dialogs.answers.push_back(DialogAnswer::kCancel);
  messages.Answer(MessageButton::Ok);
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(SerializeSong(editor->Song()), before);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");

  std::string summary;
  dialogs.edit = [&](DialogModel& model) {
    auto& m = static_cast<MidiImportModel&>(model);
    // The summary is read after the change, so it must already follow the new choice: 8 steps of
    // 60 ms make a beat of 480 ms.
    m.SetSteps(8);
    summary = m.Summary();
  };
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(summary, "The song: 8 steps a beat, 4 beats a measure, a wait of 60 ms, 8 measures.");
  EXPECT_EQ(editor->Song().info.steps_per_beat, 8);
  // The next import offers the same choice.
  int offered = -1;
  // Replaces the callback that set 8, so this dialog only reports what it opened with. The
  // starting value of -1 would show if no dialog came up.
  dialogs.edit = [&](DialogModel& model) {
    offered = static_cast<MidiImportModel&>(model).Steps();
  };
  messages.Answer(MessageButton::Ok);
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_EQ(offered, 8);
}

TEST_F(MidiImportTest, TheRealDialogPicksTheStepsAndShowsTheListing) {
  const std::string path = dir.File("nine.mid");
  zym::test::WriteBytes(path, NineChannels());
  real_dialogs = true;
  Start();
  QString listing, summary_before, summary_after;
  // The timer is queued before the import and fires inside the dialog's own event loop. Code
  // placed after the dispatch would run too late to touch the dialog.
  QTimer::singleShot(0, [&] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "MIDIIMPORT");
    auto* steps = dialog->findChild<QComboBox*>("steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->itemText(0), "Automatic (2)");  // quarter notes only
    EXPECT_EQ(steps->currentIndex(), 0);
    listing = dialog->findChild<QPlainTextEdit*>("listing")->toPlainText();
    summary_before = dialog->findChild<QLabel*>("summary")->text();
    // findText compares the whole text, so "4" cannot pick an entry that merely contains it. The
    // label is read right after, which requires the summary to be updated at once.
    steps->setCurrentIndex(steps->findText("4"));
    summary_after = dialog->findChild<QLabel*>("summary")->text();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  files.answers.push_back(path);
  editor->Dispatch(cmd::kImportMidi);
  EXPECT_TRUE(listing.contains("- notes outside the 96 keys: 1")) << listing.toStdString();
  // A beat lasts 500 ms for either choice, 2 * 250 or 4 * 125: more steps shorten the wait and
  // keep the tempo. The file sets no tempo, and 500 ms is the MIDI default of 120 beats a minute.
  EXPECT_EQ(summary_before,
            "The song: 2 steps a beat, 4 beats a measure, a wait of 250 ms, 1 measures.");
  EXPECT_EQ(summary_after,
            "The song: 4 steps a beat, 4 beats a measure, a wait of 125 ms, 1 measures.");
  EXPECT_EQ(editor->Song().info.steps_per_beat, 4);
}

TEST_F(MidiImportTest, RefusedDuringPlayback) {
  files.answers.push_back(DemoMidi());
  Start(DemoSongPath());
  editor->TogglePlay();
  ASSERT_TRUE(editor->Playing());
  editor->Dispatch(cmd::kImportMidi);
  // A file name is waiting in the queue, so an import that was not refused would have gone on to
  // use it.
  EXPECT_EQ(files.imports_asked, 0);
  editor->TogglePlay();
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
}

TEST(MidiImportDialogs, TheFileFilterAndTheTextBox) {
  EXPECT_EQ(MidiImportFilters(),
            (QStringList{"Standard MIDI Files (*.mid *.midi)", "All Formats [*.*] (*)"}));
  QtMessages messages(nullptr);
  QString caption, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    // With plain text the tags in the message are shown as typed. Qt's automatic detection could
    // take them for markup and drop them from view.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // Return presses the default button, which closes the box and lets ShowText come back.
    QTest::keyClick(box, Qt::Key_Return);
  });
  messages.ShowText("Import MIDI", "Left out:\n- <b>1</b>");
  EXPECT_EQ(caption, "Import MIDI");
  EXPECT_EQ(text, "Left out:\n- <b>1</b>");
}

}  // namespace
}  // namespace zym::app::test
