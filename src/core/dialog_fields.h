// Reading the number a dialog's edit field holds, as the dialogs read them: the first
// `max_chars` characters, leading blanks, one sign, then the digits up to the first other
// character (none gives 0). Past the 32-bit range the value stays at the limit, so long input
// cannot overflow. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zym {

int32_t ReadFieldNumber(std::string_view text, size_t max_chars);

}  // namespace zym
