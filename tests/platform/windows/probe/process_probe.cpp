// A Windows program the wine test runs: it starts itself again through the platform's
// process start with arguments that need quoting (quotes, trailing backslashes, blanks,
// text beyond ASCII, an empty one), and checks that the child read back exactly that
// list, that its error output came back, its standard output did not, and its exit
// status was seen. Built by the Windows build only.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/SystemPaths.h"
#include "common/WidePath.h"
#include "platform/windows/WindowsProcesses.h"

namespace {
// The child: its arguments after "echo" as one line each in brackets on the error output,
// something on the standard output, and the exit status asked for.
int echo(int status) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string lines;
    for (int i = 3; i < count; ++i) {
        lines += '[';
        lines += utf8FromWide(words[i]);
        lines += "]\n";
    }
    LocalFree(words);
    std::fputs("this goes nowhere\n", stdout);
    _setmode(_fileno(stderr), _O_BINARY);  // The lines as they are, without CRs.
    std::fputs(lines.c_str(), stderr);
    return status;
}

std::string expected(const std::vector<std::string>& args) {
    std::string lines;
    for (const std::string& arg : args) {
        lines += '[';
        lines += arg;
        lines += "]\n";
    }
    return lines;
}
}  // namespace

int main() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    const bool child = count >= 3 && std::wstring(words[1]) == L"echo";
    const int status = child ? _wtoi(words[2]) : 0;
    LocalFree(words);
    if (child) return echo(status);

    const std::vector<std::vector<std::string>> cases = {
        {"plain", "two words", ""},
        {"a\"b", "\"", "\"\"", "x\\\" y", "\\\\\""},
        {"ends in a backslash\\", "C:\\some folder\\", "two\\\\"},
        {"\" & calc.exe & \"", "tab\there", "ünïcode ✓"},
    };
    const std::string self = programFile();
    WindowsProcesses processes;
    int failures = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> args = {self, "echo", i == 1 ? "3" : "0"};
        args.insert(args.end(), cases[i].begin(), cases[i].end());
        const ProcessStart::Outcome outcome = processes.run(args);
        const bool statusSeen = outcome.ran && outcome.succeeded == (i != 1);
        if (!statusSeen || outcome.errors != expected(cases[i])) {
            ++failures;
            std::fprintf(stderr, "process probe: case %zu: ran %d, succeeded %d, read back:\n%s", i,
                         outcome.ran, outcome.succeeded, outcome.errors.c_str());
        }
    }
    if (processes.run({self + ".missing"}).ran) {
        ++failures;
        std::fputs("process probe: a missing program ran\n", stderr);
    }
    if (failures == 0)
        std::fprintf(stderr, "process probe: %zu cases read back whole\n", cases.size());
    return failures == 0 ? 0 : 1;
}
