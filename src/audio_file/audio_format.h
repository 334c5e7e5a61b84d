// The audio file types an export can write, what each takes (sample types, rates), and how a
// file name picks one. Qt-free, so that the command line and the editor's dialog list the same
// choices. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zym {

// (GCC's -Wshadow takes a scoped enumerator for a shadow of a like-named global.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class Container { kWav, kFlac, kOgg, kOpus, kMp3 };
enum class SampleType { kInt16, kInt24, kFloat32, kEncoded };
#pragma GCC diagnostic pop

struct ContainerInfo {
  Container container;
  std::string_view name;                // as --format spells it: "wav"
  std::string_view extension;           // with its dot: ".wav"
  std::string_view label;               // for a list: "WAV"
  std::span<const SampleType> samples;  // the first is the default
};

// Every type, in the order a list shows them.
std::span<const ContainerInfo> Containers();
const ContainerInfo& Info(Container container);
// The type a file name's extension names (case-insensitive), or nothing.
std::optional<Container> ContainerForPath(std::string_view path);
std::optional<Container> ContainerForName(std::string_view name);

// As --bits spells them: "16", "24", "32f"; kEncoded has no name.
std::string_view SampleName(SampleType sample);
std::optional<SampleType> SampleForName(std::string_view name);
bool TakesSample(Container container, SampleType sample);
// Bytes a frame of `channels` takes in an uncompressed file; 0 for an encoded one.
int BytesPerSample(SampleType sample);

inline constexpr int kLowestRate = 8000;
inline constexpr int kHighestRate = 192000;
// Opus encodes at 48,000 Hz only, MP3 at the MPEG rates up to 48,000; the others at any rate
// from kLowestRate to kHighestRate.
bool TakesRate(Container container, int rate);
// The rates a list offers for `container`, lowest first.
std::vector<int> OfferedRates(Container container);
// Why `rate` does not suit `container`, for a message: "Opus takes only 48000 Hz".
std::string RateProblem(Container container);

}  // namespace zym
