// UTF-8, the runtime's text, to and from UTF-16, the text of Windows's system calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-16 form of `text`; nothing when it is not valid UTF-8 (never a replaced
// character, which would name another file).
std::optional<std::wstring> wideFromUtf8(std::string_view text);
// The UTF-8 form of `text`, a lone surrogate (which UTF-8 cannot hold) as U+FFFD.
std::string utf8FromWide(std::wstring_view text);
