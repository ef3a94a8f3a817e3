// The Windows command line the process start builds: every list of arguments reads back
// as the same list by the rules Windows programs split their command line with (written
// out here as a reader of their own), so no file name can add, split or end an argument.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows/CommandLineQuote.h"

namespace {
// Splits a command line as CommandLineToArgvW does for every argument after the first:
// 2n backslashes before a quote are n and the quote toggles quoting, 2n+1 are n and a
// literal quote, other backslashes are themselves; a quote right after a closing one is
// literal; blanks outside quotes separate.
std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> words;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= line.size()) return words;
        std::wstring word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == L'"') {
                word.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    word += L'"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    word += L'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                word.append(backslashes, L'\\');
                if (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t')))
                    word += line[i++];
            }
        }
        words.push_back(word);
    }
}
}  // namespace

TEST(CommandLineQuote, EveryListReadsBackWhole) {
    const std::vector<std::vector<std::wstring>> lists = {
        {L"zempack.exe", L"create", L"--game", L"C:\\games\\my game\\", L"--", L"zem.dat"},
        {L""},
        {L"a\"b", L"\"", L"\"\"", L"\\\"", L"\\\\\""},
        {L"ends in a backslash\\", L"two\\\\", L"C:\\x\\"},
        {L"tab\there", L"new\nline", L"v\vtab", L"  "},
        {L"\" & calc.exe & \"", L"x\" \"y", L"\\\\server\\share\\\"q"},
        {L"plain", L"C:\\no\\spaces\\file.txt", L"ünïcode", L"%PATH%"},
    };
    for (const auto& list : lists) {
        const std::wstring line = joinedCommandLine(list);
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        EXPECT_EQ(splitCommandLine(line), list);
    }
}

TEST(CommandLineQuote, QuotesOnlyWhatNeedsIt) {
    const struct {
        const wchar_t* word;
        const wchar_t* quoted;
    } rows[] = {
        {L"plain", L"plain"},           {L"C:\\a\\b", L"C:\\a\\b"}, {L"", L"\"\""},
        {L"a b", L"\"a b\""},           {L"a b\\", L"\"a b\\\\\""}, {L"a\"b", L"\"a\\\"b\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
    };
    for (const auto& row : rows) EXPECT_EQ(quotedArgument(row.word), row.quoted);
}
