// The outcome of reading or writing a file: on failure, the message and caption numbers that
// the shell shows, and a detail. For a file that could not be reached or written the detail
// says why of the file, to follow its name ("is a folder", "could not be written (No space
// left on device)"); for a damaged song it says what is wrong, for logs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zym {

struct FileResult {
  bool ok = true;
  int message = 0;
  int caption = 0;
  std::string detail;

  explicit operator bool() const { return ok; }
  static FileResult Success() { return {}; }
  static FileResult Failure(int message, int caption, std::string detail) {
    return {false, message, caption, std::move(detail)};
  }
};

// Why a failed operation on `path` failed, as the command-line tool and the player library
// say it: "PATH: message text", then the detail ("PATH is a folder" for a file that could not
// be reached or written, "(what is wrong)" for a damaged song). An empty path (bytes in
// memory) leaves the name out.
std::vector<std::string> FailureLines(std::string_view path, const FileResult& result);

}  // namespace zym
