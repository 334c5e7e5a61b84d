/*
 * Turns a bounded prefix of typed text into an int32_t in one left-to-right pass, with clamping in
 * place of any error result.
 */
#include "core/dialog_fields.h"

#include <algorithm>
#include <limits>

namespace zym {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t ReadFieldNumber(std::string_view text, size_t max_chars) {
  const std::string_view head = text.substr(0, max_chars);
  size_t i = 0;
  while (i < head.size() && IsBlank(head[i])) ++i;
  bool negative = false;
  if (i < head.size() && (head[i] == '-' || head[i] == '+')) negative = head[i++] == '-';
  // One above the largest int32_t, so that -2147483648 keeps its full magnitude; the positive path
  // clamps once more, to 2147483647.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i)
    value = std::min(kLimit, value * 10 + (head[i] - '0'));
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace zym
