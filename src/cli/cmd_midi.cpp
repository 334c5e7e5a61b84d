// zymbala-cli midi SONG -o OUT.mid [--repeat N] [--title T] [--copyright C]
//                     [--program TRACK=PROGRAM]...
// Writes the file the editor's MIDI export writes with the same options.
#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "core/atomic_file.h"
#include "midi/midi_options.h"
#include "midi/midi_writer.h"

namespace zym::cli {

namespace {

// A text option as given, or a usage problem: a longer text would be cut without a word.
std::optional<std::string> TextOption(const std::string& option, const std::string& value) {
  if (CutText(value, kMaxOptionText) == value) return {};
  return option + " takes at most " + std::to_string(kMaxOptionText) + " characters";
}

int RunMidi(std::span<const std::string> args) {
  std::string song_path;
  std::string out_path;
  // The options of a run without a settings file; the panel's rules apply to what is given.
  MidiExportOptions options = DefaultMidiExportOptions();
  std::array<int, kMelodyTracks> chosen{-1, -1, -1, -1, -1, -1, -1, -1};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-o" || a == "--output" || a == "--repeat" || a == "--title" || a == "--copyright" ||
        a == "--program") {
      if (!has_value) return UsageError("midi", a + " needs a value");
      const std::string& v = args[++i];
      if (a == "-o" || a == "--output") {
        out_path = v;
      } else if (a == "--repeat") {
        const auto n = ParseWholeNumber(v);
        if (!n || *n < 1 || *n > kMaxRepeat)
          return UsageError(
              "midi", "--repeat expects a whole number from 1 to " + std::to_string(kMaxRepeat));
        options.repeat = static_cast<int>(*n);
      } else if (a == "--title" || a == "--copyright") {
        if (const auto problem = TextOption(a, v)) return UsageError("midi", *problem);
        (a == "--title" ? options.title : options.copyright) = v;
      } else {
        const size_t eq = v.find('=');
        const auto track = ParseWholeNumber(std::string_view(v).substr(0, eq));
        const long long program =
            eq == std::string::npos
                ? -1
                : ParseWholeNumber(std::string_view(v).substr(eq + 1)).value_or(-1);
        if (!track || *track < 1 || *track > kMelodyTracks || program < 0 ||
            program >= kProgramCount)
          return UsageError("midi",
                            "--program expects TRACK=PROGRAM, TRACK 1 to 8, PROGRAM 0 to 127");
        chosen[static_cast<size_t>(*track - 1)] = static_cast<int>(program);
      }
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("midi", "unknown option " + a);
    } else if (song_path.empty()) {
      song_path = a;
    } else {
      return UsageError("midi", "expects one song file");
    }
  }
  if (song_path.empty()) return UsageError("midi", "expects a song file");
  if (out_path.empty()) return UsageError("midi", "expects -o OUT.mid");

  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, song_path)) return kBadInput;
  // As the panel opens on a freshly loaded song: every track's waveform number, then the
  // choices made.
  ResetPrograms(options);
  TakeWaveformPrograms(options, song->info);
  for (size_t t = 0; t < chosen.size(); ++t)
    if (chosen[t] >= 0) options.programs[t] = static_cast<uint8_t>(chosen[t]);

  // What ExportStandardMidi does, with a writer that also refuses OUT being the song.
  AtomicFile file;
  if (!OpenOutputOrReport(file, out_path, song_path)) return kBadInput;
  AtomicFileSink sink(file);
  FileResult result = WriteStandardMidi(*song, options, sink);
  if (!result) {
    if (!file.Error().empty()) result.detail = file.Error();
    ReportFailure(out_path, result);
    return kBadInput;
  }
  return CommitOrReport(file, out_path) ? kOk : kBadInput;
}

const RegisterCommand kMidi({"midi",
                             "SONG -o OUT.mid [--repeat N] [--title T] [--copyright C] "
                             "[--program TRACK=PROGRAM]...",
                             "write the song as a Standard MIDI File, as the editor's export does",
                             RunMidi});

}  // namespace

}  // namespace zym::cli
