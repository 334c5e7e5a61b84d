// zymbala-cli render SONG -o OUT [...]: plays the song as the editor does into an audio file
// whose type the extension names, into one file per track, or as WAV to standard output.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "audio_file/audio_export.h"
#include "cli/command.h"

namespace zym::cli {

namespace {

// Renders a song from the command line. ParseRenderArgs stores the options, and SettleFormat then
// checks them together, because the file type depends on --stems, --format and the output name,
// which may come in any order; each returns an exit code if the run must stop. RunRender next
// loads the song, makes the checks that need its contents, and hands over to ExportSongToStream
// for an output of "-" or to ExportSong for anything else. Problems with the options go through
// UsageError, while failures to load or write return kBadInput.
constexpr std::string_view kName = "render";

// Both bounds are accepted, and since they are ints the cast cannot overflow. On failure `out`
// keeps its value.
bool ParseInt(const std::string& text, int low, int high, int& out) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < low || *v > high) return false;
  out = static_cast<int>(*v);
  return true;
}

bool ParseLoudness(const std::string& text, double& out) {
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be the number: "-14x" stops at the x and is refused. from_chars also takes
  // no leading space or plus sign.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  // from_chars reads "nan" as a number, and NaN fails every comparison; asking for the range and
  // negating the answer refuses it, where `v < low || v > high` would let it through.
  if (!(v >= kLowestLoudness && v <= kHighestLoudness)) return false;
  out = v;
  return true;
}

bool ParseSeconds(const std::string& text, double& out) {
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  // "inf" and "nan" parse without an error, so they are refused here. 0 and 86400 are both
  // accepted.
  if (!std::isfinite(v) || v < 0 || v > 86400) return false;
  out = v;
  return true;
}

std::string Extensions() {
  std::string list;
  for (const ContainerInfo& info : Containers())
    list += (list.empty() ? "" : " ") + std::string(info.extension);
  return list;
}

// What the command line asks for, before the song is read.
struct RenderRequest {
  // The two names stay empty when their options are not given, and SettleFormat then picks the
  // defaults.
  std::string song_path, out_path, format_name, bits_name;
  ExportSettings settings;
  // settings.rate holds a value either way; this tells a rate the user asked for from the default.
  bool rate_given = false;
  // Unset means the song's file name is used, while `--title ""` is kept as an empty title.
  std::optional<std::string> title;
};

// Reads the options into `r`; the exit code of a usage error, if any.
std::optional<int> ParseRenderArgs(std::span<const std::string> args, RenderRequest& r) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-o" && has_value) {
      r.out_path = args[++i];
    } else if (a == "--loops" && has_value) {
      if (!ParseInt(args[++i], 1, 1000, r.settings.loops))
        return UsageError(kName, "--loops takes a number from 1 to 1000");
    } else if (a == "--rate" && has_value) {
      if (!ParseInt(args[++i], kLowestRate, kHighestRate, r.settings.rate))
        return UsageError(kName, "--rate takes a rate from 8000 to 192000 Hz");
      r.rate_given = true;
    } else if (a == "--fade" && has_value) {
      if (!ParseSeconds(args[++i], r.settings.fade_seconds))
        return UsageError(kName, "--fade takes seconds from 0 to 86400");
    } else if (a == "--bits" && has_value) {
      r.bits_name = args[++i];
      // Checking the name here is what lets SettleFormat dereference its own lookup without a
      // test.
      if (!SampleForName(r.bits_name)) return UsageError(kName, "--bits takes 16, 24 or 32f");
    } else if (a == "--format" && has_value) {
      r.format_name = args[++i];
    } else if (a == "--stems") {
      r.settings.stems = true;
    } else if (a == "--seamless") {
      r.settings.seamless = true;
    } else if (a == "--loudness" && has_value) {
      // Parsed into a local, so the settings change only once the number is known to be good.
      double lufs = 0;
      if (!ParseLoudness(args[++i], lufs))
        return UsageError(kName, "--loudness takes LUFS from -70 to 0");
      r.settings.normalise = true;
      r.settings.loudness = lufs;
    } else if (a == "--title" && has_value) {
      r.title = args[++i];
    } else if (a == "--end" && has_value) {
      // The value is consumed even though just one word is accepted, so that word is not taken for
      // the song's path.
      if (args[++i] != "last-note") return UsageError(kName, "--end takes last-note");
      r.settings.end_at_last_note = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError(kName, "unknown option " + a);
    } else if (r.song_path.empty()) {
      // The first bare argument is the song and a second one is an error; the output comes only
      // from -o.
      r.song_path = a;
    } else {
      return UsageError(kName, "expects one song file");
    }
  }
  return std::nullopt;
}

// Checks the options against each other and settles the file's type and samples.
std::optional<int> SettleFormat(RenderRequest& r) {
  if (r.song_path.empty() || r.out_path.empty()) return UsageError(kName, "expects SONG -o OUT");
  if (r.settings.seamless && r.settings.fade_seconds > 0)
    return UsageError(kName, "--seamless loops the file: it takes no --fade");
  // The stem drops the folder and the last extension: "songs/tune.zym" gives "tune".
  r.settings.title = r.title.value_or(std::filesystem::path(r.song_path).stem().string());

  const bool to_stdout = r.out_path == "-";
  if (!r.format_name.empty() && !r.settings.stems)
    return UsageError(kName, "--format is for --stems; a file's type follows its extension (" +
                                 Extensions() + ")");
  if (to_stdout && r.settings.stems) return UsageError(kName, "--stems writes files, not -o -");
  // Writing over the song is refused whatever the type: its name would not say one.
  if (!to_stdout && SameFile(r.out_path, r.song_path)) {
    ReportWriteFailure(r.out_path, "is the same file as the input");
    return kBadInput;
  }
  if (r.settings.stems) {
    const auto c = r.format_name.empty() ? Container::kWav : ContainerForName(r.format_name);
    if (!c) return UsageError(kName, "--format takes wav, flac, ogg, opus or mp3");
    r.settings.container = *c;
  } else if (!to_stdout) {
    const auto c = ContainerForPath(r.out_path);
    if (!c)
      return UsageError(kName, "cannot tell the type of " + r.out_path + " (use " + Extensions() +
                                   ", or -o - for WAV on standard output)");
    r.settings.container = *c;
  }
  // "16" passes because it asks for what the stream writes anyway.
  if (to_stdout && !r.bits_name.empty() && r.bits_name != "16")
    return UsageError(kName, "standard output takes 16-bit WAV only");
  if (!r.bits_name.empty()) {
    const SampleType sample = *SampleForName(r.bits_name);
    // The container is settled by now, so the pair can be judged: FLAC with 32f is refused with "
    // at 32f" added, since FLAC does take the other two sizes.
    if (!TakesSample(r.settings.container, sample))
      return UsageError(kName, "--bits applies to WAV (16, 24, 32f) and FLAC (16, 24), not " +
                                   std::string(Info(r.settings.container).label) +
                                   (r.settings.container == Container::kFlac ? " at 32f" : ""));
    r.settings.sample = sample;
  } else {
    r.settings.sample = DefaultSample(r.settings.container);
  }
  // Only a rate given on the command line is checked here, against the container settled above.
  if (r.rate_given && !TakesRate(r.settings.container, r.settings.rate))
    return UsageError(kName, "--rate " + std::to_string(r.settings.rate) + ": " +
                                 RateProblem(r.settings.container));

  return std::nullopt;
}

int RunRender(std::span<const std::string> args) {
  RenderRequest request;
  if (const auto code = ParseRenderArgs(args, request)) return *code;
  if (const auto code = SettleFormat(request)) return *code;
  const std::string& song_path = request.song_path;
  const std::string& out_path = request.out_path;
  const ExportSettings& settings = request.settings;
  const bool to_stdout = out_path == "-";
  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, song_path)) return kBadInput;
  // This check needs the loaded song, so it cannot sit with the other option checks in
  // SettleFormat.
  if (const std::string problem = SettingsProblem(*song, settings); !problem.empty())
    return UsageError(kName, "--fade: " + problem);

  // A loop whose length is not a whole number of frames cannot repeat exactly.
  auto warn_unsteady = [&song_path](const ExportResult& r) {
    if (!r.loop_steady)
      std::cerr << "zymbala-cli: " << song_path
                << ": the loop does not repeat sample for sample at this rate; its seam may be "
                   "heard\n";
  };
  if (to_stdout) {
    const ExportResult r = ExportSongToStream(*song, settings, STDOUT_FILENO);
    // Runs before the status is looked at, so the warning does not depend on the export having
    // succeeded.
    warn_unsteady(r);
    if (r.status == ExportStatus::kDone) return kOk;
    // The error texts are written to follow a subject, so the line reads "standard output could
    // not be written (...)".
    std::cerr << "zymbala-cli: standard output " << r.error << "\n";
    return kBadInput;
  }
  // A damaged header can ask for years of sound: say so before writing any of it.
  if (const std::string problem = SizeProblem(*song, settings, out_path); !problem.empty()) {
    std::cerr << "zymbala-cli: " << out_path << ": the render " << problem
              << "; nothing was written\n";
    return kBadInput;
  }
  // Progress is drawn only on a terminal; in a log file the carriage returns would pile up as one
  // long line.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  // -1 is no percentage, so the first call draws even at 0%.
  int shown = -1;
  auto progress = [&](double fraction) {
    const int percent = static_cast<int>(fraction * 100);
    // The fraction is cut to a whole percent, so 0.500 to 0.509 all give 50 and the line is drawn
    // once for them. A repeated 1.0 returns here too, which keeps the closing newline to one.
    if (!terminal || percent == shown) return;
    shown = percent;
    // The carriage return goes back to the start of the line, and the fixed width of three lets
    // each number cover the one before.
    std::fprintf(stderr, "\rrendering %s: %3d%%", song_path.c_str(), percent);
    if (fraction >= 1.0) std::fprintf(stderr, "\n");
  };
  const ExportResult r = ExportSong(*song, settings, out_path, song_path, progress);
  warn_unsteady(r);
  if (r.status == ExportStatus::kDone) return kOk;
  // A render that stopped partway leaves the cursor on the progress line, so the failure report
  // needs a fresh one. At 100 the callback has already ended the line, and at -1 nothing was
  // drawn.
  if (terminal && shown >= 0 && shown < 100) std::fprintf(stderr, "\n");
  ReportWriteFailure(r.path, r.error);
  return kBadInput;
}

const RegisterCommand kRender(
    {"render",
     "SONG -o OUT [--loops N] [--rate HZ] [--fade SECONDS] [--bits 16|24|32f] "
     "[--stems [--format wav|flac|ogg|opus|mp3]] [--seamless] [--loudness LUFS] [--title T] "
     "[--end last-note]",
     "play the song into an audio file whose type follows OUT's extension (.wav .flac .ogg "
     ".opus .mp3), at 48000 Hz unless --rate says otherwise (Opus takes only 48000 Hz, MP3 "
     "the MPEG rates up to 48000 Hz); --bits for WAV (16, 24, 32f) and FLAC (16, 24); --fade "
     "fades out over the song's last seconds and ends there; --stems writes one file per track "
     "with notes into the folder OUT (NN-TRACK.wav, mutes ignored, each as long as the mix); -o - "
     "writes 16-bit WAV to "
     "standard output; --seamless writes the intro and one loop, marked for games to repeat; "
     "--loudness scales the whole file to that integrated loudness (true peak at most -1 "
     "dBTP); --title sets the title tag (default: the song's file name); --end last-note ends "
     "the loop at the end of the last note's measure",
     RunRender});

}  // namespace

}  // namespace zym::cli
