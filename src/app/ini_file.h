// A small reader and writer of the settings file's text format: "[SECTION]" headings, each
// followed by "key=value" lines. Section and key names compare without regard to letter case,
// as the desktop profile format does. Lines this reader does not understand (comments, keys of
// other programs) are kept and written back unchanged. Any thread; an IniFile is not shared.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zym::app {

class IniFile {
 public:
  // Never fails: a line that is not a heading or a key=value pair is kept as it stands.
  static IniFile Parse(std::string_view text);
  // The same from a stream, read a line at a time: a line longer than kMaxLineBytes is
  // damage, skipped without being held in memory.
  static IniFile Read(std::istream& in);
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  // The value of the first `key` in the first `section` of that name, trimmed of spaces.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // A value that is missing or does not start with a decimal number (after an optional sign)
  // gives `fallback`, and so does one outside the 32-bit range. Trailing text is ignored.
  int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const;

  // Replaces the first such key or appends it to its section, making the section if needed.
  // Line breaks in `value` become spaces: a value can never start a line of its own.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void SetInt(std::string_view section, std::string_view key, int32_t value);

  std::string Serialize() const;

 private:
  struct Line {
    std::string key;  // empty for a kept line that is not a key
    std::string value;
    std::string raw;  // the line as read, for kept lines
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  const Line* FindLine(std::string_view section, std::string_view key) const;

  std::vector<std::string> preamble_;  // lines before the first heading
  std::vector<Section> sections_;
};

}  // namespace zym::app
