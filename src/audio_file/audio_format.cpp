/*
 * Answers which sample types and rates each container accepts, and maps file extensions and short
 * names to containers. Most answers come from one table of containers, while the rate rules are
 * switches with a general range as their default. The lookups keep no state; those that may find
 * nothing return an empty optional, so callers must check before use.
 */
#include "audio_file/audio_format.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zym {
namespace {

// The FLAC list is a subset of this one, so SampleForName needs to search only here.
constexpr SampleType kWavSamples[] = {SampleType::kInt16, SampleType::kInt24, SampleType::kFloat32};
constexpr SampleType kFlacSamples[] = {SampleType::kInt16, SampleType::kInt24};
constexpr SampleType kEncodedSamples[] = {SampleType::kEncoded};

// The first entry doubles as Info's fallback, and the spans point at the static arrays above, so
// references handed out stay valid for the whole run.
constexpr std::array<ContainerInfo, 5> kContainers = {{
    {Container::kWav, "wav", ".wav", "WAV", kWavSamples},
    {Container::kFlac, "flac", ".flac", "FLAC", kFlacSamples},
    {Container::kOgg, "ogg", ".ogg", "Ogg Vorbis", kEncodedSamples},
    {Container::kOpus, "opus", ".opus", "Opus", kEncodedSamples},
    {Container::kMp3, "mp3", ".mp3", "MP3", kEncodedSamples},
}};

// The rates a list offers; a free-form rate from the command line may be any that TakesRate
// accepts.
constexpr int kCommonRates[] = {8000,  11025, 12000, 16000, 22050,  24000, 32000,
                                44100, 48000, 88200, 96000, 176400, 192000};
// MPEG audio has these rates and no others.
constexpr int kMpegRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// Lengths are compared first because std::equal reads as many characters of b as a has. The casts
// matter: tolower is undefined for negative char values, such as bytes of UTF-8 names.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const ContainerInfo> Containers() {
  return kContainers;
}

const ContainerInfo& Info(Container container) {
  for (const ContainerInfo& info : kContainers)
    if (info.container == container) return info;
  return kContainers[0];
}

// Looks at the last path component only, so the dot in "/a.b/song" does not count. "mix.old.FLAC"
// gives FLAC from its last dot, while ".wav" is a hidden file without an extension and gives
// nothing.
std::optional<Container> ContainerForPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  for (const ContainerInfo& info : kContainers)
    if (SameIgnoringCase(name.substr(dot), info.extension)) return info.container;
  return {};
}

std::optional<Container> ContainerForName(std::string_view name) {
  for (const ContainerInfo& info : kContainers)
    if (SameIgnoringCase(name, info.name)) return info.container;
  return {};
}

std::string_view SampleName(SampleType sample) {
  switch (sample) {
    case SampleType::kInt16:
      return "16";
    case SampleType::kInt24:
      return "24";
    case SampleType::kFloat32:
      return "32f";
    case SampleType::kEncoded:
      break;
  }
  return "";
}

// The match is exact, unlike that for containers: "32F" is not found. kEncoded is not in the list
// searched, so no name yields it.
std::optional<SampleType> SampleForName(std::string_view name) {
  for (const SampleType s : kWavSamples)
    if (name == SampleName(s)) return s;
  return {};
}

bool TakesSample(Container container, SampleType sample) {
  const auto samples = Info(container).samples;
  return std::find(samples.begin(), samples.end(), sample) != samples.end();
}

// Size in an uncompressed file. Encoded samples have no fixed size, and their 0 carries through to
// PcmBytes.
int BytesPerSample(SampleType sample) {
  switch (sample) {
    case SampleType::kInt16:
      return 2;
    case SampleType::kInt24:
      return 3;
    case SampleType::kFloat32:
      return 4;
    case SampleType::kEncoded:
      break;
  }
  return 0;
}

// Any whole rate within the limits passes for WAV, FLAC and Ogg Vorbis, so 44000 is accepted there
// but refused for MP3.
bool TakesRate(Container container, int rate) {
  switch (container) {
    case Container::kOpus:
      return rate == 48000;
    case Container::kMp3:
      return std::ranges::find(kMpegRates, rate) != std::end(kMpegRates);
    default:
      return rate >= kLowestRate && rate <= kHighestRate;
  }
}

// Filters the common rates through TakesRate and keeps their rising order: Opus gets 48000 alone,
// MP3 the nine rates up to 48000.
std::vector<int> OfferedRates(Container container) {
  std::vector<int> rates;
  for (const int r : kCommonRates)
    if (TakesRate(container, r)) rates.push_back(r);
  return rates;
}

// Describes the container's rule without looking at a rate, so it is meant for after TakesRate has
// said no. The numbers are spelled out in the text and must be changed together with TakesRate,
// kMpegRates and the rate limits.
std::string RateProblem(Container container) {
  switch (container) {
    case Container::kOpus:
      return "Opus takes only 48000 Hz";
    case Container::kMp3:
      return "MP3 takes only 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000 Hz";
    default:
      return "the rate must be from 8000 to 192000 Hz";
  }
}

}  // namespace zym
