// zymbala-cli's sub-commands register themselves here, one file each. The program has one
// thread: everything here runs on it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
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
// Resets `song` and loads `path` into it; on failure reports it and returns false. Only a
// regular file is read, so a FIFO or a device never blocks the program.
bool LoadSongOrReport(SongData& song, const std::string& path);
// False with a message when `path` is not a regular file (a folder, a FIFO, missing).
bool CheckInputOrReport(const std::string& path);

// Opens `file` for `target`, refusing a target that may not be written or that is the same
// file as `input`; on failure prints why and returns false.
bool OpenOutputOrReport(AtomicFile& file, const std::string& target, const std::string& input);
// Prints why writing `target` failed, `error` being said of the file (AtomicFile::Error).
void ReportWriteFailure(const std::string& target, const std::string& error);
// Puts the finished file in place; on failure prints why and returns false.
bool CommitOrReport(AtomicFile& file, const std::string& target);

}  // namespace zym::cli
