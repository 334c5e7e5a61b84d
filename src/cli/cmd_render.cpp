// zymbala-cli render SONG -o OUT.wav [--loops N] [--rate HZ]: plays the song as the editor
// does into a 16-bit stereo WAV.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/command.h"
#include "sound/offline_render.h"
#include "sound/wav_file.h"

namespace zym::cli {

namespace {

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

  // A damaged header can ask for years of sound; say so before writing any of it.
  constexpr uint64_t kWavFrames = (0xffffffffull - 36) / 4;
  if (RenderedFrames(song->info, options) > kWavFrames) {
    std::cerr << "zymbala-cli: " << song_path
              << ": the render would be longer than a WAV file can hold\n";
    return kBadInput;
  }

  WavWriter wav;
  std::string error;
  if (!wav.Open(out_path, options.rate, 2, error)) {
    std::cerr << "zymbala-cli: " << out_path << ": " << error << "\n";
    return kBadInput;
  }
  const bool terminal = isatty(STDERR_FILENO) != 0;
  auto progress = [&](double fraction) {
    if (!terminal) return;
    std::fprintf(stderr, "\rrendering %s: %3d%%", song_path.c_str(),
                 static_cast<int>(fraction * 100));
    if (fraction >= 1.0) std::fprintf(stderr, "\n");
  };
  RenderSong(
      *song, options, [&](std::span<const int16_t> block) { wav.Write(block); }, progress);
  if (!wav.Close(error)) {
    std::cerr << "zymbala-cli: " << out_path << ": " << error << "\n";
    return kBadInput;
  }
  return kOk;
}

const RegisterCommand kRender({"render", "SONG -o OUT.wav [--loops N] [--rate HZ]",
                               "play the song into a 16-bit stereo WAV file", RunRender});

}  // namespace

}  // namespace zym::cli
