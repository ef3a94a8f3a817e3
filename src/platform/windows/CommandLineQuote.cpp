// Quoting by the rules Windows programs split their command line with: 2n backslashes
// before a quote are n backslashes and the quote opens or closes, 2n+1 are n and a
// literal quote, and backslashes anywhere else are themselves.
#include "platform/windows/CommandLineQuote.h"

std::wstring quotedArgument(std::wstring_view word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(word);
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring joinedCommandLine(const std::vector<std::wstring>& words) {
    std::wstring line;
    for (const std::wstring& word : words) {
        if (!line.empty()) line += L' ';
        line += quotedArgument(word);
    }
    return line;
}
