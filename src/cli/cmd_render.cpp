// zymbala-cli render SONG -o OUT.wav [--loops N] [--rate HZ]: plays the song as the editor
// does into a 16-bit stereo WAV.
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "cli/command.h"
#include "sound/offline_render.h"
#include "sound/wav_file.h"

namespace zym::cli {

namespace {

// Thrown by the sink to stop a render whose file can no longer be written.
struct WriteFailed {};

std::string Duration(uint64_t frames, int rate) {
  const uint64_t seconds = frames / static_cast<uint64_t>(rate);
  char text[64];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02u:%02u", seconds / 3600,
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}

bool ParseInt(const std::string& text, int low, int high, int& out) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < low || *v > high) return false;
  out = static_cast<int>(*v);
  return true;
}

int RunRender(std::span<const std::string> args) {
  std::string song_path, out_path;
  RenderOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-o" && has_value) {
      out_path = args[++i];
    } else if (a == "--loops" && has_value) {
      if (!ParseInt(args[++i], 1, 1000, options.loops))
        return UsageError("render", "--loops takes a number from 1 to 1000");
    } else if (a == "--rate" && has_value) {
      if (!ParseInt(args[++i], 8000, 192000, options.rate))
        return UsageError("render", "--rate takes a rate from 8000 to 192000 Hz");
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("render", "unknown option " + a);
    } else if (song_path.empty()) {
      song_path = a;
    } else {
      return UsageError("render", "expects one song file");
    }
  }
  if (song_path.empty() || out_path.empty()) return UsageError("render", "expects SONG -o OUT.wav");

  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, song_path)) return kBadInput;

  // Everything that will be written must fit: the song's frames and the longest tail. A
  // damaged header can ask for years of sound; say so before writing any of it.
  const uint64_t song_frames = RenderedFrames(song->info, options);
  const auto tail_frames = static_cast<uint64_t>(options.max_tail_seconds * options.rate);
  const uint64_t frames = song_frames > std::numeric_limits<uint64_t>::max() - tail_frames
                              ? std::numeric_limits<uint64_t>::max()
                              : song_frames + tail_frames;
  constexpr int kChannels = 2;
  if (WavDataBytes(frames, kChannels) > kMaxWavDataBytes) {
    const uint64_t most = kMaxWavDataBytes / WavDataBytes(1, kChannels);
    std::cerr << "zymbala-cli: " << song_path << ": the render would last "
              << (frames == std::numeric_limits<uint64_t>::max() ? "more than " : "up to ")
              << Duration(frames, options.rate) << " (" << WavDataBytes(frames, kChannels)
              << " bytes of sound), longer than a WAV file can hold ("
              << Duration(most, options.rate) << " at " << options.rate
              << " Hz); nothing was written\n";
    return kBadInput;
  }

  WavWriter wav;
  std::string error;
  if (!wav.Open(out_path, song_path, options.rate, kChannels, error)) {
    ReportWriteFailure(out_path, error);
    return kBadInput;
  }
  const bool terminal = isatty(STDERR_FILENO) != 0;
  auto progress = [&](double fraction) {
    if (!terminal) return;
    std::fprintf(stderr, "\rrendering %s: %3d%%", song_path.c_str(),
                 static_cast<int>(fraction * 100));
    if (fraction >= 1.0) std::fprintf(stderr, "\n");
  };
  try {
    RenderSong(
        *song, options,
        [&](std::span<const int16_t> block) {
          if (!wav.Write(block)) throw WriteFailed{};
        },
        progress);
  } catch (const WriteFailed&) {
    if (terminal) std::fprintf(stderr, "\n");
  }
  if (!wav.Close(error)) {
    ReportWriteFailure(out_path, error);
    return kBadInput;
  }
  return kOk;
}

const RegisterCommand kRender({"render", "SONG -o OUT.wav [--loops N] [--rate HZ]",
                               "play the song into a 16-bit stereo WAV file", RunRender});

}  // namespace

}  // namespace zym::cli
