// The WAV writer: the exact bytes of the file however the samples arrive, the old file kept
// until Close, and a write failure that shows only once the gathered samples go out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/le_bytes.h"
#include "sound/wav_file.h"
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

// The file the samples make, byte by byte as the RIFF layout has them.
std::vector<uint8_t> ExpectedFile(int rate, int channels, const std::vector<int16_t>& samples) {
  const auto data = static_cast<uint32_t>(2 * samples.size());
  std::vector<uint8_t> f;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(t[i]));
  };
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

TEST(WavWriter, WritesTheSameBytesHoweverTheSamplesArrive) {
  struct Case {
    const char* what;
    int rate, channels;
    std::vector<size_t> blocks;  // samples a Write call
  };
  // A render's 4096 stereo frames at a time: over 1 MB, the gathering filled exactly twice.
  std::vector<size_t> render_blocks(70, 8192);
  render_blocks.push_back(6);
  const Case cases[] = {
      {"no samples", 48000, 2, {}},
      {"one sample", 8000, 1, {1}},
      {"a render's blocks past several gathered blocks", 48000, 2, render_blocks},
      {"a block larger than the gathering, between small ones", 22050, 2, {3, 300001, 5}},
      {"blocks either side of the size that goes out uncopied", 44100, 2, {5, 32768, 32767, 3}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int16_t> samples =
        Samples(std::accumulate(c.blocks.begin(), c.blocks.end(), size_t{0}));
    const std::string path = dir.File("out.wav");
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, c.rate, c.channels, error)) << error;
    size_t at = 0;
    for (const size_t n : c.blocks) {
      EXPECT_TRUE(wav.Write(std::span<const int16_t>(samples).subspan(at, n)));
      at += n;
    }
    ASSERT_TRUE(wav.Close(error)) << error;
    EXPECT_TRUE(test::ReadBytes(path) == ExpectedFile(c.rate, c.channels, samples));
  }
}

TEST(WavWriter, TheOldFileStaysUntilClose) {
  test::TempDir dir;
  const std::string path = dir.File("old.wav");
  const std::vector<int16_t> samples = Samples(700000);  // more than one gathered block
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "abandoned");
    test::WriteBytes(path, kOldBytes);
    const std::set<std::string> names = Listing(dir.Path());
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 48000, 2, error)) << error;
    ASSERT_TRUE(wav.Write(samples));
    EXPECT_EQ(test::ReadBytes(path), kOldBytes);
    if (close) {
      ASSERT_TRUE(wav.Close(error)) << error;
      EXPECT_TRUE(test::ReadBytes(path) == ExpectedFile(48000, 2, samples));
    } else {
      wav.Abandon();
      EXPECT_EQ(test::ReadBytes(path), kOldBytes);
      // Nothing gathered before the abandon reaches the file afterwards.
      EXPECT_FALSE(wav.Close(error));
      EXPECT_EQ(test::ReadBytes(path), kOldBytes);
    }
    EXPECT_EQ(Listing(dir.Path()), names);
  }
}

TEST(WavWriter, AFailedOpenTakesNoSamples) {
  test::TempDir dir;
  WavWriter wav;
  std::string error;
  ASSERT_FALSE(wav.Open(dir.Path().string(), 48000, 2, error));
  EXPECT_FALSE(wav.Write(Samples(16)));
  EXPECT_FALSE(wav.Close(error));
  EXPECT_FALSE(error.empty());
}

// The child of one case: writes `count` samples in a render's blocks under a 4 KB file-size
// limit and exits 0 when Close reported the failure as it should.
[[noreturn]] void WriteUnderALimit(const std::string& path, size_t count) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  WavWriter wav;
  std::string error;
  if (!wav.Open(path, 48000, 2, error)) _exit(3);
  const std::vector<int16_t> samples = Samples(count);
  const std::span<const int16_t> all(samples);
  bool all_taken = true;
  for (size_t at = 0; at < all.size(); at += 8192)
    all_taken = wav.Write(all.subspan(at, std::min<size_t>(8192, all.size() - at))) && all_taken;
  if (wav.Close(error)) _exit(4);
  // Megabytes past the limit: the render hears of the failure before its end.
  if (count >= 1000000 && all_taken) _exit(5);
  _exit(error.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 6);
}

// Past a file-size limit, whether the failing write comes during the Writes or only from
// Close, which sends the last gathered samples: Close reports it and the old file stays. The limit
// binds the whole process, so each case runs in a child.
TEST(WavWriter, AFailingFileIsReportedAndTheOldOneKept) {
  struct Case {
    const char* what;
    size_t samples;
  };
  for (const Case c : {Case{"at Close", 50000}, Case{"during the writes", 2000000}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = dir.File("old.wav");
    test::WriteBytes(path, kOldBytes);
    const std::set<std::string> names = Listing(dir.Path());
    EXPECT_EXIT(WriteUnderALimit(path, c.samples), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadBytes(path), kOldBytes);
    EXPECT_EQ(Listing(dir.Path()), names);
  }
}

}  // namespace
}  // namespace zym
