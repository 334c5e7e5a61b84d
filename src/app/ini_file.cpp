/*
 * Turns settings text into a preamble and an ordered list of sections, answers lookups, takes
 * changes and writes it all back in the same order. A line within a section is either a key with
 * its value or, marked by an empty key, raw text that lookups pass over. Read only gathers lines
 * from a stream and leaves their meaning to Parse. The getters share FindLine, and Set searches in
 * the same order, so it changes the very line they read.
 */
#include "app/ini_file.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace zym::app {

namespace {

// Folds only A to Z, by adding 32 ('Q' 81 becomes 'q' 113), so the result does not depend on the
// locale; bytes outside that range must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  // A UTF-8 byte order mark would hide a '[' at the start of the first line and push that heading
  // into the preamble. Serialize does not write the mark back.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);

    const std::string_view line = Trim(raw);
    // A '[' without a closing ']' is no heading: the line falls through and is treated like any
    // other.
    if (line.starts_with('[')) {
      const size_t close = line.find(']');
      if (close != std::string_view::npos) {
        ini.sections_.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
        continue;
      }
    }
    if (ini.sections_.empty()) {
      ini.preamble_.emplace_back(raw);
      continue;
    }
    const size_t eq = line.find('=');
    // The line is trimmed, so text before '=' gives a key that is not empty, as a key line needs.
    // "=5" and "; a=1" both stay raw.
    const bool is_key = eq != std::string_view::npos && eq > 0 && !line.starts_with(';');
    if (is_key) {
      ini.sections_.back().lines.push_back(
          {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))), {}});
    } else {
      ini.sections_.back().lines.push_back({{}, {}, std::string(raw)});
    }
  }
  return ini;
}

IniFile IniFile::Read(std::istream& in) {
  std::string text;
  // getline needs one byte for its terminating null; the other spare byte leaves room for a '\r'
  // after a line of the full permitted length.
  std::string line(kMaxLineBytes + 2, '\0');
  while (in) {
    in.getline(line.data(), static_cast<std::streamsize>(line.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (in.fail() && !in.eof() && got == line.size() - 1) {
      // Longer than any line of ours: the rest of it goes unread.
      in.clear();
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      continue;
    }
    if (got == 0 && in.eof()) break;
    // gcount counts the line break that getline took out, except at the end of the file.
    text.append(line.data(), in.eof() ? got : got - 1);
    text += '\n';
  }
  return Parse(text);
}

// A name may head several sections: when the first lacks the key, the later ones are searched too.
// The pointer leads into sections_, so it must not be kept across a Set, which may move the lines.
const IniFile::Line* IniFile::FindLine(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const Line& l : s.lines)
      if (!l.key.empty() && SameName(l.key, key)) return &l;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const Line* line = FindLine(section, key);
  if (!line) return std::nullopt;
  return line->value;
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t fallback) const {
  const Line* line = FindLine(section, key);
  if (!line) return fallback;
  const char* start = line->value.c_str();
  char* stop = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number. "12px" gives 12; "3000000000" fits 64 bits but not 32 and
  // gives the fallback, as does an empty value.
  errno = 0;
  const long long v = std::strtoll(start, &stop, 10);
  if (stop == start || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return fallback;
  // strtoll skips leading spaces and accepts a sign; the trimmed value has no spaces left.
  return static_cast<int32_t>(v);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  const Line* line = FindLine(section, key);
  return line ? line->value : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  Section* target = nullptr;
  for (Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    // Remembers the first section of that name for a new key, while the search goes on for an
    // existing key in later ones.
    if (!target) target = &s;
    for (Line& l : s.lines) {
      if (!l.key.empty() && SameName(l.key, key)) {
        l.value = OneLine(value);
        return;
      }
    }
  }
  if (!target) target = &sections_.emplace_back(Section{std::string(section), {}});
  // New keys go after the section's last key, before trailing blank or comment lines.
  auto at = target->lines.end();
  while (at != target->lines.begin() && std::prev(at)->key.empty()) --at;
  // In a section holding only comments or blank lines, the new key lands directly below the
  // heading.
  target->lines.insert(at, Line{std::string(key), OneLine(value), {}});
}

void IniFile::SetInt(std::string_view section, std::string_view key, int32_t value) {
  Set(section, key, std::to_string(value));
}

// Every line ends in a plain '\n', so CRLF text comes back with LF, and "key = 1" comes back as
// "key=1".
std::string IniFile::Serialize() const {
  std::string out;
  for (const std::string& raw : preamble_) out += raw + "\n";
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const Line& l : s.lines)
      out += l.key.empty() ? l.raw + "\n" : l.key + "=" + l.value + "\n";
  }
  return out;
}

}  // namespace zym::app
