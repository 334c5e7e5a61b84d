#include "core/file_result.h"

#include "core/message_table.h"
#include "core/song_file.h"

namespace zym {

std::vector<std::string> FailureLines(std::string_view path, const FileResult& result) {
  const std::string name(path);
  std::vector<std::string> lines;
  const std::string_view text = MessageText(result.message);
  lines.push_back(name.empty() ? std::string(text) : name + ": " + std::string(text));
  if (result.detail.empty()) return lines;
  // A file that could not be reached or written is said why of; a damaged song what is wrong.
  if (result.message == kMsgNoAccess)
    lines.push_back((name.empty() ? "the file" : name) + " " + result.detail);
  else
    lines.push_back("(" + result.detail + ")");
  return lines;
}

}  // namespace zym
