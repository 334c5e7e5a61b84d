// zymbala-cli: works on song files without the editor window.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "core/edit_history.h"
#include "core/input_file.h"
#include "core/song_file.h"
#include "core/temp_files.h"

namespace zym::cli {

namespace {

std::vector<Command>& Registry() {
  // Built on first use, because RegisterCommand objects in different source files are constructed
  // in no fixed order. A plain global vector might not exist yet when the first of them calls
  // push_back.
  static std::vector<Command> commands;
  return commands;
}

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "Usage: zymbala-cli COMMAND [ARGS...]\n\nWorks on Zymbala song files (.zym).\n\n");
  std::fprintf(out, "Commands:\n");
  // A string_view need not end in a null byte, so each is printed with an explicit length, which
  // printf takes as an int.
  for (const Command& c : Commands())
    std::fprintf(out, "  %.*s %.*s\n      %.*s\n", int(c.name.size()), c.name.data(),
                 int(c.usage.size()), c.usage.data(), int(c.summary.size()), c.summary.data());
  std::fprintf(out,
               "\nOptions:\n  -h, --help     show this help\n  --version      show the version\n"
               "\nExit status: 0 on success, 1 when the input is bad, 2 for a usage error.\n");
}

}  // namespace

const std::vector<Command>& Commands() {
  return Registry();
}

RegisterCommand::RegisterCommand(Command command) {
  // Copies the views, not their text, so a command's strings must last as long as the program, as
  // literals do. Duplicate names are not checked for; main runs the first match.
  Registry().push_back(command);
}

void ReportFailure(const std::string& path, const FileResult& result) {
  for (const std::string& line : FailureLines(path, result))
    std::cerr << "zymbala-cli: " << line << "\n";
}

int UsageError(std::string_view command, std::string_view problem) {
  std::cerr << "zymbala-cli " << command << ": " << problem << "\n";
  for (const Command& c : Commands())
    if (c.name == command) std::cerr << "usage: zymbala-cli " << c.name << " " << c.usage << "\n";
  std::cerr << "Try 'zymbala-cli --help'.\n";
  return kUsage;
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars skips no spaces and stops at the first character that does not fit. "12x" therefore
  // parses as 12 but ends early and is refused; a number too large for long long comes back as an
  // error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

bool CheckInputOrReport(const std::string& path) {
  const std::string problem = CheckRegularFile(path);
  if (problem.empty()) return true;
  ReportFailure(path, FileResult::Failure(kMsgNoAccess, kCaptionLoadError, problem));
  return false;
}

bool LoadSongOrReport(SongData& song, const std::string& path) {
  // A path refused here leaves `song` as it was. Past this point its old content is gone, even if
  // LoadSong then fails.
  if (!CheckInputOrReport(path)) return false;
  ClearHistory(song);
  ResetSong(song);
  const FileResult result = LoadSong(song, path);
  if (!result) ReportFailure(path, result);
  return bool(result);
}

void ReportWriteFailure(const std::string& target, const std::string& error) {
  ReportFailure(target, FileResult::Failure(kMsgNoAccess, kCaptionSaveError,
                                            error.empty() ? "could not be written" : error));
}

bool OpenOutputOrReport(AtomicFile& file, const std::string& target, const std::string& input) {
  if (file.Open(target, input)) return true;
  // Error() is still set here: a refused Open drops the temporary file but keeps the text.
  ReportWriteFailure(target, file.Error());
  return false;
}

bool CommitOrReport(AtomicFile& file, const std::string& target) {
  if (file.Commit()) return true;
  ReportWriteFailure(target, file.Error());
  return false;
}

}  // namespace zym::cli

int main(int argc, char** argv) {
  using namespace zym::cli;
  // A signal removes the temporary file of a write under way, so no stray file is left.
  zym::InstallTemporaryFileCleanup();
  // Past a file-size limit a write then fails (EFBIG) and is reported, and the temporary file
  // goes with it, instead of the process being killed with that file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    // Help nobody asked for goes to stderr with a usage status; requested help goes to stdout with
    // success, so it can be piped.
    PrintHelp(stderr);
    return kUsage;
  }
  const std::string& first = args[0];
  if (first == "-h" || first == "--help" || first == "help") {
    PrintHelp(stdout);
    return kOk;
  }
  if (first == "--version") {
    std::printf("zymbala-cli %s\n", ZYM_VERSION);
    return kOk;
  }
  for (const Command& c : Commands()) {
    if (c.name != first) continue;
    // `args` is not empty here, so the subtraction cannot wrap. A command given alone gets an
    // empty span. The span views `args`, which lives until main returns.
    const std::span<const std::string> rest(args.data() + 1, args.size() - 1);
    // Help wins wherever it stands, even in the place of an option's value: "score -o -h" prints
    // the usage and runs nothing.
    for (const std::string& a : rest) {
      if (a == "-h" || a == "--help") {
        std::printf("usage: zymbala-cli %.*s %.*s\n  %.*s\n", int(c.name.size()), c.name.data(),
                    int(c.usage.size()), c.usage.data(), int(c.summary.size()), c.summary.data());
        return kOk;
      }
    }
    // The command's return value becomes the exit status of the process.
    return c.run(rest);
  }
  std::cerr << "zymbala-cli: unknown command '" << first << "'\nTry 'zymbala-cli --help'.\n";
  return kUsage;
}
