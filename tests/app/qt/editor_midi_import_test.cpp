// File > Import MIDI...: the question, the dialog, the new untitled song, damaged files and the
// report of what was left out.
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/qt/qt_file_chooser.h"
#include "app/qt/qt_message_box.h"
#include "core/list_check.h"
#include "core/song_file.h"
#include "editor_fixture.h"
#include "midi/midi_import.h"
#include "midi/midi_writer.h"

namespace zym::app::test {
namespace {

using Shown = RecordingMessages::Shown;

constexpr int kImportMidi = 40292;

class MidiImportTest : public EditorTest {
 protected:
  // The demo's export, and the song the import makes of it.
  std::string DemoMidi() {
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
    BuildSongFromSmf(file, {}, *song);
    return SerializeSong(*song);
  }
};

TEST_F(MidiImportTest, ImportsIntoANewUntitledModifiedSong) {
  const std::string midi = DemoMidi();
  const std::vector<uint8_t> midi_bytes = zym::test::ReadBytes(midi);
  Start();
  Edit();
  editor->Dispatch(40110);  // Select All
  ASSERT_TRUE(editor->CurrentSelection().Active());
  files.answers.push_back(midi);
  messages.Answer(MessageButton::Ok);
  editor->Dispatch(kImportMidi);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{33, 39, MessageStyle::Question}}))
      << "the question Open asks";
  EXPECT_EQ(files.imports_asked, 1);
  EXPECT_TRUE(messages.texts.empty()) << "nothing of the demo is left out";

  EXPECT_EQ(SerializeSong(editor->Song()), Imported(midi));
  EXPECT_EQ(CheckSongLists(editor->Song()), "");
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_FALSE(Enabled(40106)) << "nothing to undo";
  EXPECT_FALSE(editor->CurrentSelection().Active());
  EXPECT_EQ(editor->TrackBar().WaitText(), "120");
  EXPECT_TRUE(editor->Recent().IsEmpty(0)) << "a MIDI file is not a recent song";

  // Save asks for a name and never writes over the MIDI file.
  editor->Dispatch(40023);  // Ctrl+S, the dialog cancelled
  EXPECT_EQ(files.offered, std::vector<std::string>{"Untitled"});
  EXPECT_EQ(zym::test::ReadBytes(midi), midi_bytes);
  const std::string saved = dir.File("imported.zym");
  files.answers.push_back(saved);
  editor->Dispatch(40016);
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
  editor->Dispatch(kImportMidi);
  EXPECT_EQ(files.imports_asked, 0) << "no dialog after Cancel";
  files.answers.clear();
  editor->Dispatch(kImportMidi);  // answered OK, then the dialog cancelled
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
  for (const Case& c : {Case{bad, 12, "is cut off (track 1, byte 22)"},
                        {DemoSongPath(), 12, "is not a Standard MIDI File"},
                        {dir.File("gone.mid"), 46, "does not exist"}}) {
    messages.shown.clear();
    messages.file_failures.clear();
    files.answers.push_back(c.path);
    editor->Dispatch(kImportMidi);
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{c.message, 14, MessageStyle::Plain}})) << c.path;
    EXPECT_EQ(messages.file_failures, std::vector<std::string>{c.path + " " + c.why});
    EXPECT_EQ(SerializeSong(editor->Song()), before);
    EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  }
}

TEST_F(MidiImportTest, WhatWasLeftOutIsShownInOneBox) {
  // Nine melody channels, each with one note, and a note below the keys.
  std::vector<uint8_t> body;
  for (uint8_t c = 0; c < 10; ++c)
    if (c != 9) body.insert(body.end(), {0x00, static_cast<uint8_t>(0x90 | c), 60, 100});
  body.insert(body.end(), {0x00, 0x90, 10, 100, 0x60, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> midi = {
      'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
      1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(body.size())};
  midi.insert(midi.end(), body.begin(), body.end());
  const std::string path = dir.File("nine.mid");
  zym::test::WriteBytes(path, midi);
  Start();
  files.answers.push_back(path);
  editor->Dispatch(kImportMidi);
  EXPECT_EQ(
      messages.texts,
      std::vector<std::string>{"Import MIDI: Not all of the MIDI file fits into a song. Left out:\n"
                               "- channel 9, notes of voices no melody track was left for: 1\n"
                               "- notes outside the 96 keys: 1"});
  EXPECT_EQ(EventCount(0), 1);
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
}

TEST_F(MidiImportTest, RefusedDuringPlayback) {
  files.answers.push_back(DemoMidi());
  Start(DemoSongPath());
  editor->TogglePlay();
  ASSERT_TRUE(editor->Playing());
  editor->Dispatch(kImportMidi);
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
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    QTest::keyClick(box, Qt::Key_Return);
  });
  messages.ShowText("Import MIDI", "Left out:\n- <b>1</b>");
  EXPECT_EQ(caption, "Import MIDI");
  EXPECT_EQ(text, "Left out:\n- <b>1</b>");
}

}  // namespace
}  // namespace zym::app::test
