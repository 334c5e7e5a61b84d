// zymbala-cli's sub-commands register themselves here, one file each.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_result.h"
#include "core/song_data.h"

namespace zym::cli {

enum ExitCode : int { kOk = 0, kBadInput = 1, kUsage = 2 };

struct Command {
  std::string_view name;
  std::string_view usage;    // arguments after the name
  std::string_view summary;  // one line for --help
  int (*run)(std::span<const std::string> args);
};

const std::vector<Command>& Commands();

struct RegisterCommand {
  explicit RegisterCommand(Command command);
};

// Prints "zymbala-cli: <message text>" for a failed file operation.
void ReportFailure(const std::string& path, const FileResult& result);
// Prints a usage error for `command` and returns kUsage.
int UsageError(std::string_view command, std::string_view problem);
// The whole of `text` as a decimal integer (an optional sign), or nothing.
std::optional<long long> ParseWholeNumber(std::string_view text);
// Resets `song` and loads `path` into it; on failure reports it and returns false.
bool LoadSongOrReport(SongData& song, const std::string& path);

}  // namespace zym::cli
