// Reads a file back through libsndfile, as another program would, for the tests to check
// what the writer made.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace zym::test {

struct ReadBack {
  bool ok = false;
  int format = 0;  // SF_INFO::format
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, as libsndfile scales them to [-1, 1]
  std::vector<int> ints;       // the same as 32-bit integers (a 16-bit sample << 16)
  size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

inline ReadBack ReadSoundFile(const std::string& path, bool as_ints = false) {
  ReadBack r;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return r;
  r.format = info.format;
  r.rate = info.samplerate;
  r.channels = info.channels;
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  std::vector<int> iblock(block.size());
  for (;;) {
    const sf_count_t n =
        as_ints ? sf_read_int(f, iblock.data(), static_cast<sf_count_t>(iblock.size()))
                : sf_read_float(f, block.data(), static_cast<sf_count_t>(block.size()));
    if (n <= 0) break;
    if (as_ints)
      r.ints.insert(r.ints.end(), iblock.begin(), iblock.begin() + n);
    else
      r.samples.insert(r.samples.end(), block.begin(), block.begin() + n);
  }
  if (as_ints) r.samples.resize(r.ints.size());
  sf_close(f);
  r.ok = true;
  return r;
}

}  // namespace zym::test
