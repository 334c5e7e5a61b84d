// Exporting a song: the job on its worker thread gives the command line's bytes, reports its
// progress and can be cancelled leaving nothing; stems add up to the mix; a fade ends the file
// in silence.
#include "audio_file/audio_export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

#include "audio_file/sound_file_reader.h"
#include "core/song_file.h"
#include "sound/offline_render.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Stands for a file from an earlier export. It is no valid sound file, so unchanged bytes show
// that the job did not write there.
const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', '\n'};

// Gives names without their folder. As a set they have a fixed order, whereas directory iteration
// has none.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// A failed load is reported but does not stop the caller, which then goes on with whatever the
// song holds.
std::unique_ptr<SongData> Demo() {
  auto song = test::NewSong();
  EXPECT_TRUE(LoadSong(*song, test::DemoSongPath()));
  return song;
}

// Three tracks, two melodies and a drum, quiet enough that the master limiter never acts:
// then the engine's mix is the plain sum of the tracks.
std::unique_ptr<SongData> QuietSong() {
  auto song = test::NewSong();
  song->info.wait = 60;
  song->info.loop_start = 0;
  song->info.loop_end = 32;
  song->Track(0).instrument = 0;
  song->Track(2).instrument = 30;
  song->Track(8).instrument = 0;
  // Four rounds, at steps 0, 8, 16 and 24. Track 0 climbs from 45 to 48, and track 2 enters four
  // steps after the others, so the last event is at step 28, inside the loop end of 32.
  for (int step = 0; step < 32; step += 8) {
    test::AppendEvent(*song, 0, step, 45 + step / 8, 6, 60, 3);
    test::AppendEvent(*song, 2, step + 4, 52, 3, 50, 9);
    test::AppendEvent(*song, 8, step, 27, 1, 60, 6);
  }
  return song;
}

std::vector<int> Ints(const std::string& path) {
  test::ReadBack back = test::ReadSoundFile(path, true);
  EXPECT_TRUE(back.ok) << path;
  // The reader's integers fill 32 bits; dividing by 65536 brings them back to 16-bit values, so a
  // sample of 100 arrives as 6553600.
  for (int& v : back.ints) v /= 65536;
  return back.ints;
}

ExportResult RunJob(const SongData& song, const ExportSettings& settings,
                    const std::string& target) {
  AudioExportJob job(song, settings, target);
  job.Start();
  return job.Wait();
}

#ifdef ZYM_CLI
TEST(AudioExport, TheJobsWavEqualsTheCommandLinesAndTheRender) {
  test::TempDir dir;
  auto song = Demo();
  ExportSettings settings;
  settings.rate = 22050;
  settings.loops = 2;
  settings.title = "demo";  // the command line's title: the song's file name
  song->muted[1].store(1);  // the export ignores the track bar's mutes unless asked
  AudioExportJob job(*song, settings, dir.File("job.wav"));
  job.Start();
  const ExportResult& r = job.Wait();
  ASSERT_EQ(r.status, ExportStatus::kDone) << r.error;
  EXPECT_TRUE(job.Finished());
  EXPECT_EQ(job.Progress(), 1.0);
  EXPECT_EQ(r.files, std::vector<std::string>{dir.File("job.wav")});

  const std::string command = std::string("'") + ZYM_CLI + "' render '" + test::DemoSongPath() +
                              "' -o '" + dir.File("cli.wav") + "' --rate 22050 --loops 2";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<uint8_t> job_bytes = test::ReadBytes(dir.File("job.wav"));
  EXPECT_TRUE(job_bytes == test::ReadBytes(dir.File("cli.wav")));

  // The samples are the render's, behind a header with the title's INFO chunk.
  std::vector<uint8_t> rendered;
  song->muted[1].store(0);
  RenderOptions options;
  options.rate = 22050;
  options.loops = 2;
  RenderSong(*song, options, [&](std::span<const int16_t> block) {
    const auto* b = reinterpret_cast<const uint8_t*>(block.data());
    rendered.insert(rendered.end(), b, b + block.size_bytes());
  });
  ASSERT_EQ(job_bytes.size(), 44 + 26 + rendered.size());
  EXPECT_TRUE(std::equal(rendered.begin(), rendered.end(), job_bytes.begin() + 44 + 26));
}
#endif

TEST(AudioExport, ACancelledJobLeavesTheOldFileAndNothingElse) {
  test::TempDir dir;
  auto song = Demo();
  for (const bool stems : {false, true}) {
    SCOPED_TRACE(stems ? "stems" : "one file");
    ExportSettings settings;
    settings.loops = 1000;  // hours of sound: still rendering when the cancel comes
    settings.stems = stems;
    settings.container = Container::kFlac;
    const std::string target = dir.File(stems ? "stems" : "old.flac");
    if (stems) {
      fs::create_directory(target);
      // Uses the name that the first track's stem would get, so a job that wrote directly to its
      // targets would destroy this content.
      test::WriteBytes(target + "/01-1.flac", kOldBytes);
    } else {
      test::WriteBytes(target, kOldBytes);
    }
    const std::string old_file = stems ? target + "/01-1.flac" : target;
    // Taken before the job starts. For one file it lists the folder around the target, so a
    // temporary file left beside it would show.
    const std::set<std::string> names = Listing(stems ? target : dir.Path().string());
    AudioExportJob job(*song, settings, target);
    job.Start();
    while (job.Progress() < 0.001 && !job.Finished()) std::this_thread::sleep_for(1ms);
    // The job must still be running here; cancelling a finished one would prove nothing.
    EXPECT_FALSE(job.Finished());
    job.Cancel();
    const ExportResult& r = job.Wait();
    EXPECT_EQ(r.status, ExportStatus::kCancelled);
    // A completed job reports exactly 1.0, so a cancelled one has to stay below it.
    EXPECT_LT(job.Progress(), 1.0);
    EXPECT_EQ(test::ReadBytes(old_file), kOldBytes);
    EXPECT_EQ(Listing(stems ? target : dir.Path().string()), names);
  }
}

TEST(AudioExport, StemsAreOneFilePerUsedTrackAndAddUpToTheMix) {
  test::TempDir dir;
  auto song = QuietSong();
  ExportSettings settings;
  settings.rate = 22050;
  ASSERT_EQ(RunJob(*song, settings, dir.File("mix.wav")).status, ExportStatus::kDone);
  settings.stems = true;
  const std::string folder = dir.File("new/stems");  // made as it is missing
  const ExportResult r = RunJob(*song, settings, folder);
  ASSERT_EQ(r.status, ExportStatus::kDone) << r.error;
  // Only the three tracks with events get a file. Track 2 becomes "03-3" and track 8 becomes
  // "09-Q".
  EXPECT_EQ(Listing(folder), (std::set<std::string>{"01-1.wav", "03-3.wav", "09-Q.wav"}));

  const std::vector<int> mix = Ints(dir.File("mix.wav"));
  std::vector<int> sum(mix.size());
  for (const std::string& name : Listing(folder)) {
    const std::vector<int> stem = Ints(folder + "/" + name);
    // A stem may end before the mix, and its missing tail then adds nothing. A longer one would
    // write past the end of `sum`.
    ASSERT_LE(stem.size(), mix.size()) << name;
    EXPECT_GT(*std::max_element(stem.begin(), stem.end()), 100) << name << " is silent";
    for (size_t i = 0; i < stem.size(); ++i) sum[i] += stem[i];
  }
  // Each stem can be off by half a step from rounding, 1.5 for three, and the mix by another half,
  // which gives the limit of 2.
  int worst = 0;
  for (size_t i = 0; i < mix.size(); ++i) worst = std::max(worst, std::abs(sum[i] - mix[i]));
  EXPECT_LE(worst, 2) << "each of three stems is rounded once";

  // With the mutes honoured a muted track has no stem, and a mix is the sum of the others.
  settings.honour_mutes = true;
  // The mutes come from the settings here, not from the song's own flags. With 0 and 8 muted, only
  // track 2 remains.
  settings.muted[0] = settings.muted[8] = true;
  EXPECT_EQ(StemTracks(*song, settings), std::vector<int>{2});
  settings.stems = false;
  ASSERT_EQ(RunJob(*song, settings, dir.File("alone.wav")).status, ExportStatus::kDone);
  const std::vector<int> alone = Ints(dir.File("alone.wav"));
  const std::vector<int> stem = Ints(folder + "/03-3.wav");
  // Equal to the last sample and in length: with a single track there is no sum of separately
  // rounded parts, so no tolerance is needed.
  EXPECT_EQ(alone, stem);
}

TEST(AudioExport, StemNamesFollowTheTrackBar) {
  // The name is the track number from 1 in two digits, a dash, and the name on the track bar. From
  // index 8 on the two differ: 8 gives "09-Q".
  EXPECT_EQ(StemName(0, Container::kFlac), "01-1.flac");
  EXPECT_EQ(StemName(7, Container::kWav), "08-8.wav");
  EXPECT_EQ(StemName(8, Container::kFlac), "09-Q.flac");
  EXPECT_EQ(StemName(15, Container::kMp3), "16-I.mp3");
}

TEST(AudioExport, TheTailHoldsNothingOfTheNextLoop) {
  // A short hit on the loop's first step and nothing after it: the exported file ends at the
  // loop end, whatever the count of loops (the look-ahead once let loop N + 1 start).
  test::TempDir dir;
  auto song = test::NewSong();
  song->info.loop_start = 0;
  song->info.loop_end = 32;
  song->Track(8).instrument = 0;
  test::AppendEvent(*song, 8, 0, 27, 1);
  for (const int loops : {1, 2, 3}) {
    SCOPED_TRACE(loops);
    ExportSettings settings;
    settings.loops = loops;
    const std::string path = dir.File("hit.wav");
    ASSERT_EQ(ExportSong(*song, settings, path, {}).status, ExportStatus::kDone);
    EXPECT_EQ(test::ReadSoundFile(path).Frames(), SongFrames(*song, settings));
  }
  // With --end last-note the loop ends after the hit's measure.
  ExportSettings ended;
  ended.end_at_last_note = true;
  const std::string path = dir.File("ended.wav");
  ASSERT_EQ(ExportSong(*song, ended, path, {}).status, ExportStatus::kDone);
  EXPECT_EQ(test::ReadSoundFile(path).Frames(), 16u * 128 * 48);
  EXPECT_EQ(song->info.loop_end, 32) << "the song keeps its own loop";
}

TEST(AudioExport, AFadeEndsTheFileInSilenceAtTheSongsEnd) {
  test::TempDir dir;
  auto song = Demo();
  ExportSettings settings;
  settings.rate = 8000;
  ASSERT_EQ(RunJob(*song, settings, dir.File("plain.wav")).status, ExportStatus::kDone);
  settings.fade_seconds = 2;
  ASSERT_EQ(RunJob(*song, settings, dir.File("faded.wav")).status, ExportStatus::kDone);
  const std::vector<int> plain = Ints(dir.File("plain.wav"));
  const std::vector<int> faded = Ints(dir.File("faded.wav"));
  const uint64_t frames = SongFrames(*song, settings);
  // There are two samples to a frame, one per channel. With a fade the file stops at the song's
  // end.
  ASSERT_EQ(faded.size(), 2 * frames);
  ASSERT_GT(plain.size(), faded.size());  // the plain file rings out after the song
  // Two seconds at 8000 frames a second are 16000 frames, so this is the index of the first faded
  // sample. Up to there both files must be identical.
  const size_t start = 2 * (frames - 16000);
  EXPECT_TRUE(std::equal(faded.begin(), faded.begin() + static_cast<long>(start), plain.begin()));
  // Each sample falls with the line from full to nothing over the two seconds.
  for (size_t i = start; i < faded.size(); ++i) {
    // `i / 2` is a whole-number division, so both channels of a frame share one gain. It is 1 at
    // the first faded frame and 1/16000 at the last.
    const double gain = static_cast<double>(frames - i / 2) / 16000.0;
    ASSERT_NEAR(faded[i], plain[i] * gain, 0.51) << i;
  }
  // The gain of the last frame is tiny but not zero, so a loud sample may still leave 1.
  EXPECT_LE(std::abs(faded.back()), 1);
  // A fade longer than the song is refused before anything is written.
  settings.fade_seconds = static_cast<double>(frames) / 8000 + 0.01;
  // The fade is 0.01 seconds, or 80 frames, longer than the song.
  EXPECT_NE(SettingsProblem(*song, settings).find("is longer than"), std::string::npos);
  const ExportResult r = RunJob(*song, settings, dir.File("never.wav"));
  EXPECT_EQ(r.status, ExportStatus::kFailed);
  EXPECT_FALSE(fs::exists(dir.File("never.wav")));
}

TEST(AudioExport, AFloatFileKeepsWhatTheSixteenBitOneRounds) {
  test::TempDir dir;
  auto song = QuietSong();
  ExportSettings settings;
  settings.rate = 16000;
  ASSERT_EQ(RunJob(*song, settings, dir.File("s16.wav")).status, ExportStatus::kDone);
  settings.sample = SampleType::kFloat32;
  ASSERT_EQ(RunJob(*song, settings, dir.File("f32.wav")).status, ExportStatus::kDone);
  const std::vector<int> s16 = Ints(dir.File("s16.wav"));
  const test::ReadBack f32 = test::ReadSoundFile(dir.File("f32.wav"));
  ASSERT_EQ(f32.samples.size(), s16.size());
  bool finer = false;
  for (size_t i = 0; i < s16.size(); ++i) {
    // Full scale in the float file corresponds to 32767, which puts both files on the same scale.
    const double v = f32.samples[i] * 32767.0;
    ASSERT_NEAR(v, s16[i], 0.51) << i;
    // A value clearly between two whole steps shows that the float file was not made from rounded
    // samples. The tolerance above would let such a file pass.
    finer = finer || std::abs(v - std::round(v)) > 0.01;
  }
  EXPECT_TRUE(finer);
}

}  // namespace
}  // namespace zym
