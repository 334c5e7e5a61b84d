// zymbala-cli import-midi IN.mid -o OUT.zym [--steps-per-beat N|auto]
// Reads a Standard MIDI File into a new song and saves it; what did not fit is told on stderr.
#include <iostream>
#include <memory>
#include <string>

#include "cli/command.h"
#include "core/atomic_file.h"
#include "core/edit_history.h"
#include "core/message_table.h"
#include "core/song_file.h"
#include "midi/midi_import.h"

namespace zym::cli {

namespace {

// Converts one MIDI file to a saved song: RunImportMidi reads the arguments, loads and parses the
// input, builds a fresh SongData and writes it through an AtomicFile. The output is not opened
// until the input has parsed, so a damaged file costs the user no existing song. Usage errors
// return what UsageError gives, and a failed read or write returns kBadInput. Notes about what was
// left out go to stderr and do not change the success code.
constexpr std::string_view kName = "import-midi";

// A damaged file: the message, then what is wrong said of the file.
void ReportDamage(const std::string& path, const FileResult& result) {
  // Only damage has a detail that reads as a sentence about the file; other failures take the
  // shared report.
  if (result.message != kMsgCorrupt) {
    ReportFailure(path, result);
    return;
  }
  std::cerr << "zymbala-cli: " << path << ": " << MessageText(result.message) << "\n"
            << "zymbala-cli: " << path << " " << result.detail << "\n";
}

int RunImportMidi(std::span<const std::string> args) {
  std::string in_path;
  std::string out_path;
  MidiImportOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output" || a == "--steps-per-beat") {
      if (i + 1 >= args.size()) return UsageError(kName, a + " needs a value");
      // Stepping past the value here keeps the loop from reading it as an option, so `-o -x.zym`
      // names the output -x.zym.
      const std::string& v = args[++i];
      if (a == "--steps-per-beat" && v == "auto") {
        options.steps_per_beat = kAutomaticImportSteps;
      } else if (a == "--steps-per-beat") {
        const auto n = ParseWholeNumber(v);
        // The empty result is tested first because the comparisons dereference it. Both limits are
        // themselves accepted, and they keep the later cast to int in range.
        if (!n || *n < kMinImportSteps || *n > kMaxImportSteps)
          return UsageError(kName, "--steps-per-beat expects a whole number from " +
                                       std::to_string(kMinImportSteps) + " to " +
                                       std::to_string(kMaxImportSteps) + ", or auto");
        options.steps_per_beat = static_cast<int>(*n);
      } else {
        out_path = v;
      }
    } else if (!a.empty() && a[0] == '-') {
      // A lone "-" ends here too, so standard input cannot be named as the source.
      return UsageError(kName, "unknown option " + a);
    } else if (in_path.empty()) {
      in_path = a;
    } else {
      return UsageError(kName, "expects one MIDI file");
    }
  }
  if (in_path.empty()) return UsageError(kName, "expects a MIDI file");
  if (out_path.empty()) return UsageError(kName, "expects -o OUT.zym");

  std::vector<uint8_t> bytes;
  SmfFile file;
  FileResult read = ReadMidiFile(in_path, bytes);
  // Parsing runs only after a good read, so a read failure keeps its own message.
  if (read) read = ParseMidiBytes(bytes, file);
  if (!read) {
    ReportDamage(in_path, read);
    return kBadInput;
  }

  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  const ImportReport report = BuildSongFromSmf(file, options, *song);

  // What SaveSong writes, through a writer that also refuses OUT being IN.
  AtomicFile out;
  if (!OpenOutputOrReport(out, out_path, in_path)) return kBadInput;
  if (!out.Write(SerializeSong(*song))) {
    ReportWriteFailure(out_path, out.Error());
    return kBadInput;
  }
  if (!CommitOrReport(out, out_path)) return kBadInput;
  // Told after the commit, so the note appears only for a song that was saved.
  if (const std::string left_out = DescribeLeftOut(report); !left_out.empty())
    std::cerr << "zymbala-cli: " << in_path << ": " << left_out << "\n";
  return kOk;
}

const RegisterCommand kImportMidi(
    {kName, "IN.mid -o OUT.zym [--steps-per-beat N|auto]",
     "read a Standard MIDI File (type 0 or 1) into a new song, telling what did not fit",
     RunImportMidi});

}  // namespace

}  // namespace zym::cli
