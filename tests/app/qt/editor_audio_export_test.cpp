// File > Export Audio...: refused during playback, the dialog's choices and their checks, the
// target chooser, the render behind the progress window, Cancel, and the choices remembered
// in the settings file.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <set>

#include "app/commands/command_ids.h"
#include "app/features/audio_export.h"
#include "app/features/track_bar_model.h"
#include "audio_file/audio_tags.h"
#include "core/song_file.h"
#include "editor_fixture.h"
#include "ui/audio_export_dialog.h"

namespace zym::app::test {
namespace {

namespace fs = std::filesystem;
using Shown = RecordingMessages::Shown;

// Lists one level only, folders included. A folder that does not exist makes directory_iterator
// throw, which fails the test.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Runs exports through the editor with every window scripted: Choose sets what the dialog returns,
// files.answers holds the chosen targets, and messages and progress record what the user would
// have seen. The answers must be queued before the command is dispatched, because the whole export
// runs inside Dispatch.
class AudioExportTest : public EditorTest {
 protected:
  void SetUp() override {
    // Each test gets a copy of the demo to work on, so the original is never written. Its name
    // matters too: "theme" turns up as the offered file name and as the title in the tags.
    song_path = dir.File("theme.zym");
    fs::copy_file(DemoSongPath(), song_path);
  }
  // The dialog answered with `settings` (the song's mutes as the dialog got them).
  void Choose(const ExportSettings& settings) {
    // The settings are captured by value, as the edit runs later, when the dialog opens. The cast
    // to a reference throws if some other dialog comes up instead.
    dialogs.edit = [settings](DialogModel& model) {
      auto& audio = dynamic_cast<AudioExportModel&>(model);
      // The draft is replaced whole, so the mutes taken from the song are saved first and put back
      // after.
      const auto muted = audio.draft.muted;
      audio.draft = settings;
      audio.draft.muted = muted;
    };
  }
  // What ExportSong writes of the demo with `settings` and the given mutes.
  std::vector<uint8_t> Reference(ExportSettings settings, const std::string& name) {
    // The song is loaded afresh from the file, so nothing done in the editor can leak into the
    // reference. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    auto song = zym::test::NewSong();
    EXPECT_TRUE(LoadSong(*song, song_path));
    const std::string path = reference_dir.File(name);
    const ExportResult result = ExportSong(*song, settings, path, "");
    EXPECT_EQ(result.status, ExportStatus::kDone) << result.error;
    return zym::test::ReadBytes(path);
  }

  std::string song_path;
  // Kept apart from dir, so a reference may have the same file name as the export and never shows
  // up in a listing of dir.
  TempDir reference_dir;
};

TEST_F(AudioExportTest, TheMenuItemFollowsMidiAndIsRefusedDuringPlayback) {
  Start(song_path);
  const QList<QAction*> file = editor->Menu().TopMenus()[0]->actions();
  int midi = -1;
  for (int i = 0; i < file.size(); ++i)
    if (file[i]->data().toInt() == cmd::kExportMidi) midi = i;
  ASSERT_GE(midi, 0);
  // Guards the reads at midi + 1 below, in case the MIDI item were the last one.
  ASSERT_LT(midi + 1, file.size());
  EXPECT_EQ(file[midi + 1]->data().toInt(), cmd::kExportAudio);
  EXPECT_EQ(file[midi + 1]->text(), "  Audio File (&U)...");

  editor->PlayerCommand(1002);
  ASSERT_TRUE(editor->Playing());
  EXPECT_FALSE(editor->Menu().TopMenus()[0]->menuAction()->isEnabled());
  // Dispatch goes past the disabled menu, so this shows that the command itself is refused during
  // playback.
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(files.offered.empty());
  editor->TogglePlay();
  editor->Dispatch(cmd::kExportAudio);  // stopped: the dialog, then the chooser (cancelled)
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"AUDIOEXPORT"}));
  EXPECT_EQ(files.offered, (std::vector<std::string>{dir.File("theme.wav")}));
}

TEST_F(AudioExportTest, OkWritesTheSameFileAsTheExportOfTheSong) {
  Start(song_path);
  ExportSettings settings;
  settings.container = Container::kWav;
  settings.sample = SampleType::kInt24;
  settings.rate = 44100;
  settings.loops = 2;
  settings.fade_seconds = 1.5;
  Choose(settings);
  files.answers.push_back(dir.File("mix"));  // the extension is added
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_TRUE(messages.shown.empty()) << messages.file_failures.front();
  EXPECT_EQ(progress.followed, 1);
  const std::vector<uint8_t> written = zym::test::ReadBytes(dir.File("mix.wav"));
  ASSERT_FALSE(written.empty());
  // The editor fills in the title by itself, so it is added only for the reference; without it the
  // bytes would differ.
  settings.title = "theme";  // the song's file name
  EXPECT_EQ(written, Reference(settings, "mix.wav"));
  // Two passes of the demo's 15.36 s loop make 30.72 s, and the line drops the fraction.
  EXPECT_EQ(editor->InfoLineText().toStdString(), "Exported mix.wav, 0:30");
}

TEST_F(AudioExportTest, ASeamlessNormalisedOggIsTheSongsExportAndSaysSo) {
  Start(song_path);
  ExportSettings settings;
  settings.container = Container::kOgg;
  settings.sample = SampleType::kEncoded;
  settings.seamless = true;
  settings.fade_seconds = 4;  // remembered, but a seamless loop does not fade
  settings.normalise = true;
  settings.loudness = -15;
  Choose(settings);
  files.answers.push_back(dir.File("theme.ogg"));
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_TRUE(messages.shown.empty()) << messages.file_failures.front();
  EXPECT_TRUE(messages.texts.empty()) << "the demo's loop ends with its notes";
  // (Each Ogg stream has a serial number of its own: the tags tell what was made.)
  const AudioTags tags = ReadTags(zym::test::ReadBytes(dir.File("theme.ogg")), Container::kOgg);
  EXPECT_EQ(tags.title, "theme");
  EXPECT_EQ(tags.loop_start, 0u);
  // 15.36 s at 48,000 samples a second is 737,280 samples.
  EXPECT_EQ(tags.loop_length, 737280u) << "the demo's loop of 15.36 s";
  EXPECT_EQ(editor->InfoLineText().toStdString(), "Exported theme.ogg, 0:15");
}

TEST_F(AudioExportTest, ALoopFarPastTheLastNoteIsOfferedToEndThere) {
  // A new song's loop runs to measure 255; its one note lies in the first measure.
  auto song = zym::test::NewSong();
  song->info.loop_start = 0;
  song->Track(0).instrument = 0;
  zym::test::AppendEvent(*song, 0, 4, 45, 4);
  // 255 measures of 16 steps are 4,080. The message and the lengths below rest on this default, so
  // the test stops here if it changes.
  ASSERT_EQ(song->info.loop_end, 4080);
  // Replaces the demo copy made by SetUp, and has to happen before Start, which loads the file.
  ASSERT_TRUE(SaveSong(*song, song_path));
  Start(song_path);
  // Both answers are tried in one editor and on one target: the second export overwrites the
  // first, and its question must come again because the song's own loop was left alone.
  for (const MessageButton answer : {MessageButton::Ok, MessageButton::Cancel}) {
    SCOPED_TRACE(answer == MessageButton::Ok ? "ended" : "whole");
    messages.texts.clear();
    messages.Answer(answer);
    Choose(ExportSettings{});
    files.answers.push_back(dir.File("new.wav"));
    editor->Dispatch(cmd::kExportAudio);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{
                  "Export Audio: The loop runs to measure 255, 254 measures after the last note. "
                  "[End after the last note's measure|Export the whole loop]"}));
    // One measure of 16 steps of 128 ms, or all 4,080 steps (and a short tail each), in
    // 16-bit stereo at 48,000 Hz.
    const double seconds = static_cast<double>(fs::file_size(dir.File("new.wav"))) / 192000;
    // 48,000 frames of 4 bytes make the divisor 192,000. Ending early leaves 16 steps of 0.128 s,
    // or 2.048 s, with 0.2 s allowed for the tail; the whole loop is 4,080 steps, or 522.24 s.
    if (answer == MessageButton::Ok)
      EXPECT_NEAR(seconds, 2.048, 0.2);
    else
      EXPECT_GT(seconds, 522);
  }
  EXPECT_EQ(editor->Song().info.loop_end, 4080) << "the song keeps its loop";
}

TEST_F(AudioExportTest, StemsAreOneFilePerTrackWithNotesAndMutesCountWhenAsked) {
  Start(song_path);
  auto song = zym::test::NewSong();
  ASSERT_TRUE(LoadSong(*song, song_path));
  ExportSettings settings;
  settings.stems = true;
  settings.container = Container::kFlac;
  settings.sample = SampleType::kInt16;
  // Taken from a separate copy of the song before the mute is set, so the list still holds the
  // track that is muted in the editor next.
  const std::vector<int> tracks = StemTracks(*song, settings);
  ASSERT_GE(tracks.size(), 2u) << "the demo has notes on several tracks";
  const int muted = tracks.front();
  // The mute is set in the editor, not in settings: the dialog's model receives it from the song,
  // and Choose keeps it there.
  editor->TrackBarState().SetMuteBox(muted, true);

  for (const bool honour : {false, true}) {
    SCOPED_TRACE(honour);
    settings.honour_mutes = honour;
    Choose(settings);
    // A folder for each pass, so that files of the first cannot be counted in the second.
    const fs::path folder = dir.Path() / (honour ? "honoured" : "ignored");
    files.answers.push_back(folder.string());
    editor->Dispatch(cmd::kExportAudio);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(files.audio_folders.back()) << "a folder is asked for";
    std::set<std::string> expected;
    // The muted track's file is missing only when mutes are honoured; otherwise it is written like
    // the others.
    for (const int t : tracks)
      if (!honour || t != muted) expected.insert(StemName(t, Container::kFlac));
    EXPECT_EQ(Names(folder), expected);
  }
  EXPECT_TRUE(Names(dir.Path() / "ignored").contains("01-1.flac"));
  // Tracks count from 0 but names from 1, followed by the track's key: track 0 is "01-1" and track
  // 8 is "09-Q".
  EXPECT_EQ(StemName(8, Container::kFlac), "09-Q.flac");
}

TEST_F(AudioExportTest, CancelLeavesNoFileAndKeepsAnOldOne) {
  Start(song_path);
  ExportSettings settings;
  settings.loops = 50;  // long enough that the Cancel comes first
  Choose(settings);
  const std::string old = dir.File("old.wav");
  zym::test::WriteBytes(old, {'o', 'l', 'd'});
  // Taken after old.wav is written, so the comparison at the end expects that file and nothing
  // more.
  const std::set<std::string> before = Names(dir.Path());

  // Stays set for both exports, so the stems below are cancelled as well.
  progress.cancel_at = 0.0;
  files.answers.push_back(old);
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_EQ(progress.followed, 1);
  EXPECT_TRUE(messages.shown.empty()) << "a cancelled export is no failure";
  // The bytes are compared because the list of names would not show that the old file had been
  // overwritten.
  EXPECT_EQ(zym::test::ReadBytes(old), (std::vector<uint8_t>{'o', 'l', 'd'}));

  settings.stems = true;
  Choose(settings);
  files.answers.push_back(dir.File("stems"));
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_EQ(Names(dir.Path()), before) << "no file, no temporary, no stem";
}

TEST_F(AudioExportTest, RefusesTheOpenSongAndChoicesItCannotExport) {
  Start(song_path);
  const std::vector<uint8_t> song_bytes = zym::test::ReadBytes(song_path);
  // The open song itself is chosen as the target. The refusal has to come before any rendering, so
  // no progress window is followed and the song's bytes stay as they were.
  files.answers.push_back(song_path);
  editor->Dispatch(cmd::kExportAudio);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{46, 58, MessageStyle::Plain}}));
  EXPECT_EQ(messages.file_failures,
            (std::vector<std::string>{song_path + " is the open song's own file"}));
  EXPECT_EQ(zym::test::ReadBytes(song_path), song_bytes);
  EXPECT_EQ(progress.followed, 0);

  // A fade longer than the song is said before any file is asked for.
  ExportSettings settings;
  // 590 s is far more than the demo's loop of 15.36 s can hold.
  settings.fade_seconds = 590;
  Choose(settings);
  // The first export left its offer in the list; cleared, the list shows whether the second one
  // reaches the chooser.
  files.offered.clear();
  editor->Dispatch(cmd::kExportAudio);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_TRUE(messages.texts[0].starts_with("Export Audio: ")) << messages.texts[0];
  EXPECT_TRUE(files.offered.empty());
  EXPECT_EQ(progress.followed, 0);
}

TEST_F(AudioExportTest, ChoicesAreRememberedAcrossARestart) {
  Start(song_path);
  ExportSettings settings;
  settings.container = Container::kFlac;
  settings.sample = SampleType::kInt24;
  settings.rate = 96000;
  settings.loops = 3;
  settings.fade_seconds = 2.5;
  settings.stems = true;
  settings.honour_mutes = true;
  Choose(settings);
  // No answer is queued for the chooser, which counts as cancelling it. The choices are kept from
  // the dialog's OK and do not depend on a finished export.
  editor->Dispatch(cmd::kExportAudio);  // OK, then the chooser cancelled: the choices stay
  // The settings file is read only after the exit has gone through.
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
  // One value holds both the container and the sample type: FLAC with 24-bit samples is "flac24".
  EXPECT_EQ(ini.GetString("AUDIO_EXPORT", "Format", ""), "flac24");
  EXPECT_EQ(ini.GetString("AUDIO_EXPORT", "Fade", ""), "2.5");

  // The first editor is gone before the second starts, so the choices can only come back through
  // the settings file.
  editor.reset();
  Start(song_path);
  std::optional<ExportSettings> opened;
  // Takes the place of the edit set by Choose, which would write the expected values into the
  // draft itself. This one only copies what the dialog opened with.
  dialogs.edit = [&opened](DialogModel& model) {
    opened = dynamic_cast<AudioExportModel&>(model).draft;
  };
  dialogs.answers.push_back(DialogAnswer::kCancel);
  editor->Dispatch(cmd::kExportAudio);
  // Empty if the dialog never came up, and the reads below need a value.
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->container, Container::kFlac);
  EXPECT_EQ(opened->sample, SampleType::kInt24);
  EXPECT_EQ(opened->rate, 96000);
  EXPECT_EQ(opened->loops, 3);
  EXPECT_EQ(opened->fade_seconds, 2.5);
  EXPECT_TRUE(opened->stems);
  EXPECT_TRUE(opened->honour_mutes);
}

std::unique_ptr<SongData> Demo() {
  auto song = zym::test::NewSong();
  EXPECT_TRUE(LoadSong(*song, DemoSongPath()));
  return song;
}

// The rules the editor gives the dialog, over `model`.
ui::AudioExportRules RulesOf(AudioExportModel& model) {
  // The three functions keep a reference to the model, so it must outlive the dialog that is given
  // them. The tests below declare the model first, and it is therefore destroyed last.
  return {[&model](Container c) { model.SetContainer(c); }, [&model] { return model.Rates(); },
          [&model] { return model.Problem(); }};
}

TEST(AudioExportDialog, TheRateListFollowsTheFormat) {
  const auto song = Demo();
  ExportSettings settings;
  settings.rate = 96000;
  AudioExportModel model(settings, *song);
  // The dialog works on model.draft itself, which is why the choices can be read from the model
  // after OK.
  ui::AudioExportDialog dialog(model.draft, RulesOf(model), nullptr);
  auto* format = dialog.findChild<QComboBox*>("Format");
  auto* rate = dialog.findChild<QComboBox*>("Rate");
  ASSERT_TRUE(format && rate);
  EXPECT_EQ(dialog.ListedRates(), (std::vector<int>{44100, 48000, 96000}));
  EXPECT_EQ(rate->currentData().toInt(), 96000);

  struct Case {
    const char* label;
    std::vector<int> rates;
    int chosen;
  };
  // The cases build on each other. Opus has no 96,000, so the choice falls to 48,000; MP3 offers
  // that rate and keeps it; 24-bit FLAC lists 96,000 again, but the choice stays at 48,000 and
  // does not return to the earlier one.
  for (const Case& c : {Case{"Opus", {48000}, 48000}, Case{"MP3", {44100, 48000}, 48000},
                        Case{"FLAC 24-bit", {44100, 48000, 96000}, 48000}}) {
    SCOPED_TRACE(c.label);
    // Changing the index is what makes the dialog tell the model its new format and list the rates
    // anew. A label that is not found gives -1, which selects nothing.
    format->setCurrentIndex(format->findText(c.label));
    EXPECT_EQ(dialog.ListedRates(), c.rates);
    EXPECT_EQ(rate->currentData().toInt(), c.chosen);
  }
  rate->setCurrentIndex(rate->findData(44100));
  dialog.PressOk();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model.draft.container, Container::kFlac);
  EXPECT_EQ(model.draft.sample, SampleType::kInt24);
  EXPECT_EQ(model.draft.rate, 44100);
}

TEST(AudioExportDialog, OffersASeamlessLoopAndALoudness) {
  const auto song = Demo();
  ExportSettings settings;
  settings.fade_seconds = 2;
  AudioExportModel model(settings, *song);
  ui::AudioExportDialog dialog(model.draft, RulesOf(model), nullptr);
  auto* seamless = dialog.findChild<QCheckBox*>("Seamless");
  auto* normalise = dialog.findChild<QCheckBox*>("Normalise");
  auto* loudness = dialog.findChild<QDoubleSpinBox*>("Loudness");
  auto* loops = dialog.findChild<QSpinBox*>("Loops");
  auto* fade = dialog.findChild<QDoubleSpinBox*>("Fade");
  ASSERT_TRUE(seamless && normalise && loudness && loops && fade);
  EXPECT_EQ(seamless->text(), "&Seamless loop (for games)");
  // A spin box's text includes its prefix and suffix, so the two controls are checked as the one
  // phrase the user reads.
  EXPECT_EQ(normalise->text() + " " + loudness->text(), "&Normalise to -16.0 LUFS");
  EXPECT_FALSE(loudness->isEnabled()) << "until Normalise is ticked";
  EXPECT_TRUE(loops->isEnabled() && fade->isEnabled());

  seamless->setChecked(true);
  normalise->setChecked(true);
  // Fails if either of the two is still enabled, whereas the check before the tick needed both
  // enabled.
  EXPECT_FALSE(loops->isEnabled() || fade->isEnabled()) << "a seamless file holds one loop";
  EXPECT_TRUE(loudness->isEnabled());
  loudness->setValue(-14.5);
  dialog.PressOk();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the fade kept does not stand in the way";
  EXPECT_TRUE(model.draft.seamless);
  EXPECT_TRUE(model.draft.normalise);
  EXPECT_EQ(model.draft.loudness, -14.5);
  // The disabled fade box keeps its 2 s in the draft, so the value is there again when the
  // seamless loop is switched off.
  EXPECT_EQ(model.draft.fade_seconds, 2);
}

}  // namespace
}  // namespace zym::app::test
