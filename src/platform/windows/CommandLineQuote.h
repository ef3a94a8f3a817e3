// One command line for CreateProcessW from a list of arguments, each quoted so that the
// program's CommandLineToArgvW (or its C runtime) reads back exactly that list. Plain text:
// no Windows header, so the rules are checked natively too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// `word` as one argument: as it is when nothing in it needs quoting, else in quotes with
// the backslashes before a quote (and before the closing one) doubled and the quote
// escaped.
std::wstring quotedArgument(std::wstring_view word);
// The arguments quoted and joined with spaces.
std::wstring joinedCommandLine(const std::vector<std::wstring>& words);
