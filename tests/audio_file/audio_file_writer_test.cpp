// The audio file writer: every type read back by libsndfile (and sox where it reads the type),
// the exact bytes of a 16-bit WAV however the samples arrive, RF64, the standard-output
// stream, and the old file kept through any failure.
#include "audio_file/audio_file_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "audio_file/sound_file_reader.h"
#include "core/le_bytes.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', '\n'};

// Samples whose two bytes differ and whose signs vary, the extremes first: a swapped or
// sign-damaged byte shows.
std::vector<int16_t> Samples(size_t count) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) s[i] = static_cast<int16_t>((i * 40503u + 0x0102u) & 0xffff);
  const int16_t head[] = {-32768, 32767, -1, 0, 0x0102, -0x0102};
  std::copy_n(head, std::min(std::size(head), count), s.begin());
  return s;
}

// A stereo sweep of two tones, well inside full scale, for the lossy encoders.
std::vector<float> Tones(int rate, size_t frames) {
  std::vector<float> s(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    s[2 * i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t));
    s[2 * i + 1] = static_cast<float>(0.25 * std::sin(2 * M_PI * 660 * t));
  }
  return s;
}

// The file the samples make, byte by byte as the RIFF layout has them.
std::vector<uint8_t> ExpectedWav(int rate, int channels, const std::vector<int16_t>& samples) {
  const auto data = static_cast<uint32_t>(2 * samples.size());
  std::vector<uint8_t> f;
  auto tag = [&](const char* t) { f.insert(f.end(), t, t + 4); };
  tag("RIFF");
  AppendLE32(f, 36 + data);
  tag("WAVE");
  tag("fmt ");
  AppendLE32(f, 16);
  AppendLE16(f, 1);
  AppendLE16(f, static_cast<uint32_t>(channels));
  AppendLE32(f, static_cast<uint32_t>(rate));
  AppendLE32(f, static_cast<uint32_t>(rate * channels * 2));
  AppendLE16(f, static_cast<uint32_t>(channels * 2));
  AppendLE16(f, 16);
  tag("data");
  AppendLE32(f, data);
  for (const int16_t v : samples) AppendLE16(f, static_cast<uint16_t>(v));
  return f;
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

AudioFormat Format(Container c, SampleType s, int rate = 48000, int channels = 2) {
  AudioFormat f;
  f.container = c;
  f.sample = s;
  f.rate = rate;
  f.channels = channels;
  return f;
}

// What sox says of a file: "channels rate frames", or empty when it cannot read it.
std::string SoxSays(const std::string& path) {
  std::string out;
  for (const char* opt : {"-c", "-r", "-s"}) {
    const std::string command = std::string("soxi ") + opt + " '" + path + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    char line[64] = {};
    const bool got = fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    if (!got) return {};
    out += (out.empty() ? "" : " ") + std::string(line, strcspn(line, "\n"));
  }
  return out;
}

TEST(AudioFileWriter, WritesTheSameWavBytesHoweverTheSamplesArrive) {
  struct Case {
    const char* what;
    int rate, channels;
    std::vector<size_t> blocks;  // samples a Write call
  };
  // A render's 4096 stereo frames at a time: over 1 MB, past the gathered block twice.
  std::vector<size_t> render_blocks(70, 8192);
  render_blocks.push_back(6);
  const Case cases[] = {
      {"no samples", 48000, 2, {}},
      {"one sample", 8000, 1, {1}},
      {"a render's blocks past several gathered blocks", 48000, 2, render_blocks},
      {"a block larger than the gathering, between small ones", 22050, 2, {4, 600002, 6}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int16_t> samples =
        Samples(std::accumulate(c.blocks.begin(), c.blocks.end(), size_t{0}));
    const std::string path = dir.File("out.wav");
    AudioFileWriter wav;
    ASSERT_TRUE(wav.Open(path, "", Format(Container::kWav, SampleType::kInt16, c.rate, c.channels)))
        << wav.Error();
    size_t at = 0;
    for (const size_t n : c.blocks) {
      EXPECT_TRUE(wav.Write(std::span<const int16_t>(samples).subspan(at, n)));
      at += n;
    }
    ASSERT_TRUE(wav.Commit()) << wav.Error();
    EXPECT_TRUE(test::ReadBytes(path) == ExpectedWav(c.rate, c.channels, samples));
  }
}

TEST(AudioFileWriter, EveryTypeReadsBackWithItsChannelsRateAndLength) {
  struct Case {
    Container container;
    SampleType sample;
    int rate;
    int sf_major;
    double tolerance;  // largest difference from the floats written; < 0: checked as integers
    bool sox_reads;
  };
  const Case cases[] = {
      {Container::kWav, SampleType::kInt16, 44100, SF_FORMAT_WAV, -1, true},
      {Container::kWav, SampleType::kInt24, 48000, SF_FORMAT_WAV, 1.0 / (1 << 23), true},
      {Container::kWav, SampleType::kFloat32, 96000, SF_FORMAT_WAV, 0, true},
      {Container::kFlac, SampleType::kInt16, 22050, SF_FORMAT_FLAC, -1, true},
      {Container::kFlac, SampleType::kInt24, 48000, SF_FORMAT_FLAC, 1.0 / (1 << 23), true},
      {Container::kOgg, SampleType::kEncoded, 32000, SF_FORMAT_OGG, 0.2, true},
      {Container::kOpus, SampleType::kEncoded, 48000, SF_FORMAT_OGG, 0.2, false},
      {Container::kMp3, SampleType::kEncoded, 44100, SF_FORMAT_MPEG, 0.2, false},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string name =
        "out" + std::string(SampleName(c.sample)) + std::string(Info(c.container).extension);
    SCOPED_TRACE(name);
    const size_t frames = static_cast<size_t>(c.rate) * 3 / 2;
    const std::string path = dir.File(name);
    AudioFileWriter writer;
    ASSERT_TRUE(writer.Open(path, "", Format(c.container, c.sample, c.rate))) << writer.Error();
    const std::vector<int16_t> ints = Samples(2 * frames);
    const std::vector<float> floats = Tones(c.rate, frames);
    if (c.tolerance < 0)
      ASSERT_TRUE(writer.Write(ints));
    else
      ASSERT_TRUE(writer.Write(floats));
    ASSERT_TRUE(writer.Commit()) << writer.Error();

    const test::ReadBack back = test::ReadSoundFile(path, c.tolerance < 0);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.format & SF_FORMAT_TYPEMASK, c.sf_major);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.rate, c.rate);
    if (c.sample == SampleType::kEncoded) {
      // The lossy encoders may pad to their own frame size, never by more than a few ms.
      EXPECT_GE(back.Frames(), frames);
      EXPECT_LE(back.Frames(), frames + static_cast<size_t>(c.rate) / 10);
    } else {
      ASSERT_EQ(back.Frames(), frames);
    }
    if (c.tolerance < 0) {
      for (size_t i = 0; i < ints.size(); ++i)
        ASSERT_EQ(back.ints[i], ints[i] * 65536) << "sample " << i;
    } else if (c.sample != SampleType::kEncoded) {
      double worst = 0;
      for (size_t i = 0; i < floats.size(); ++i)
        worst = std::max(worst, std::abs(double{back.samples[i]} - floats[i]));
      EXPECT_LE(worst, c.tolerance);
    } else {
      // An encoder's delay shifts the sound; its loudness is what must survive.
      double in = 0, out = 0;
      for (const float v : floats) in += double{v} * v;
      for (const float v : back.samples) out += double{v} * v;
      EXPECT_NEAR(std::sqrt(out / static_cast<double>(back.samples.size())),
                  std::sqrt(in / static_cast<double>(floats.size())), 0.05);
    }
    if (c.sox_reads) {
      EXPECT_EQ(SoxSays(path), "2 " + std::to_string(c.rate) + " " + std::to_string(frames));
    }
  }
}

TEST(AudioFileWriter, AWavTooLongForRiffIsWrittenAsRf64) {
  // The choice is made from the length a render can reach.
  const AudioFormat s16 = Format(Container::kWav, SampleType::kInt16);
  EXPECT_FALSE(NeedsRf64(kMaxRiffDataBytes / 4, s16));
  EXPECT_TRUE(NeedsRf64(kMaxRiffDataBytes / 4 + 1, s16));
  EXPECT_TRUE(NeedsRf64(kMaxRiffDataBytes / 8 + 1, Format(Container::kWav, SampleType::kFloat32)));
  EXPECT_FALSE(NeedsRf64(kMaxRiffDataBytes, Format(Container::kFlac, SampleType::kInt16)));
  EXPECT_FALSE(NeedsRf64(std::numeric_limits<uint64_t>::max(),
                         Format(Container::kOgg, SampleType::kEncoded)));
  // Written as RF64, short or not, the file reads back as one.
  test::TempDir dir;
  AudioFormat rf64 = s16;
  rf64.rf64 = true;
  AudioFileWriter writer;
  ASSERT_TRUE(writer.Open(dir.File("long.wav"), "", rf64));
  const std::vector<int16_t> samples = Samples(20000);
  ASSERT_TRUE(writer.Write(samples));
  ASSERT_TRUE(writer.Commit()) << writer.Error();
  const std::vector<uint8_t> bytes = test::ReadBytes(dir.File("long.wav"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RF64");
  const test::ReadBack back = test::ReadSoundFile(dir.File("long.wav"), true);
  EXPECT_EQ(back.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
  ASSERT_EQ(back.ints.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(back.ints[i], samples[i] * 65536);
}

TEST(AudioFileWriter, AStreamHasItsLengthUpFrontAndSoxReadsItFromAPipe) {
  test::TempDir dir;
  const std::string out = dir.File("from-pipe.wav");
  struct Case {
    const char* what;
    size_t written;  // frames; the header says 3000
    bool ok;
  };
  for (const Case c : {Case{"all of them", 3000, true}, Case{"fewer, padded", 1000, true},
                       Case{"more than said", 3001, false}}) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    FILE* sox = popen(("sox -t wav - '" + out + "' 2>/dev/null").c_str(), "w");
    ASSERT_NE(sox, nullptr);
    AudioFileWriter writer;
    ASSERT_TRUE(
        writer.OpenStream(fileno(sox), Format(Container::kWav, SampleType::kInt16, 8000), 3000));
    const std::vector<int16_t> samples = Samples(2 * c.written);
    const bool written = writer.Write(samples) && writer.Commit();
    pclose(sox);
    EXPECT_EQ(written, c.ok) << writer.Error();
    if (!c.ok) continue;
    const test::ReadBack back = test::ReadSoundFile(out, true);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.rate, 8000);
    ASSERT_EQ(back.Frames(), 3000u);
    for (size_t i = 0; i < back.ints.size(); ++i)
      ASSERT_EQ(back.ints[i], i < samples.size() ? samples[i] * 65536 : 0) << i;
  }
}

TEST(AudioFileWriter, TheOldFileStaysUntilCommit) {
  test::TempDir dir;
  for (const Container c : {Container::kWav, Container::kFlac, Container::kOgg}) {
    const std::string path = dir.File("old" + std::string(Info(c).extension));
    for (const bool commit : {false, true}) {
      SCOPED_TRACE(path + (commit ? " committed" : " abandoned"));
      test::WriteBytes(path, kOldBytes);
      const std::set<std::string> names = Listing(dir.Path());
      AudioFileWriter writer;
      ASSERT_TRUE(writer.Open(path, "", Format(c, Info(c).samples.front())));
      ASSERT_TRUE(writer.Write(Tones(48000, 400000)));  // more than one gathered block
      EXPECT_EQ(test::ReadBytes(path), kOldBytes);
      if (commit) {
        ASSERT_TRUE(writer.Commit()) << writer.Error();
        EXPECT_TRUE(test::ReadSoundFile(path).ok);
      } else {
        writer.Abandon();
        EXPECT_EQ(test::ReadBytes(path), kOldBytes);
        // Nothing the encoder still held reaches the file afterwards.
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(test::ReadBytes(path), kOldBytes);
      }
      EXPECT_EQ(Listing(dir.Path()), names);
    }
  }
}

TEST(AudioFileWriter, ARefusedTargetTakesNoSamples) {
  test::TempDir dir;
  test::WriteBytes(dir.File("in.zym"), kOldBytes);
  struct Case {
    std::string target, input;
    std::string says;
  };
  const Case cases[] = {
      {dir.Path().string(), "", "is not a regular file"},
      {dir.File("in.zym"), dir.File("in.zym"), "is the same file as the input"},
      {dir.File("no/such/folder/x.wav"), "", "its folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    AudioFileWriter writer;
    EXPECT_FALSE(writer.Open(c.target, c.input, Format(Container::kWav, SampleType::kInt16)));
    EXPECT_NE(writer.Error().find(c.says), std::string::npos) << writer.Error();
    EXPECT_FALSE(writer.Write(Samples(16)));
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_EQ(test::ReadBytes(dir.File("in.zym")), kOldBytes);
  EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"in.zym"});
}

// The child of one case: writes `count` samples in a render's blocks under a 4 KB file-size
// limit and exits 0 when Commit reported the failure as it should.
[[noreturn]] void WriteUnderALimit(const std::string& path, Container c, size_t count) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  AudioFileWriter writer;
  if (!writer.Open(path, "", Format(c, Info(c).samples.front()))) _exit(3);
  const std::vector<int16_t> samples = Samples(count);
  const std::span<const int16_t> all(samples);
  bool all_taken = true;
  for (size_t at = 0; at < all.size() && all_taken; at += 8192)
    all_taken = writer.Write(all.subspan(at, std::min<size_t>(8192, all.size() - at)));
  if (all_taken && writer.Commit()) _exit(4);
  // Megabytes past the limit: the render hears of the failure before its end.
  if (count >= 1000000 && all_taken) _exit(5);
  _exit(writer.Error().find(std::strerror(EFBIG)) != std::string::npos ? 0 : 6);
}

// Past a file-size limit, whether the failing write comes during the writes or only when the
// last gathered block goes out at Commit: the failure is said and the old file stays. The
// limit binds the whole process, so each case runs in a child.
TEST(AudioFileWriter, AFailingFileIsReportedAndTheOldOneKept) {
  struct Case {
    const char* what;
    Container container;
    size_t samples;
  };
  for (const Case c :
       {Case{"WAV at Commit", Container::kWav, 50000},
        Case{"WAV during the writes", Container::kWav, 2000000},
        Case{"FLAC", Container::kFlac, 2000000}, Case{"MP3", Container::kMp3, 2000000}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = dir.File("old" + std::string(Info(c.container).extension));
    test::WriteBytes(path, kOldBytes);
    const std::set<std::string> names = Listing(dir.Path());
    EXPECT_EXIT(WriteUnderALimit(path, c.container, c.samples), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadBytes(path), kOldBytes);
    EXPECT_EQ(Listing(dir.Path()), names);
  }
}

}  // namespace
}  // namespace zym
