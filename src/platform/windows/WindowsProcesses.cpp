// The child gets exactly three handles (NUL for its input and output, the pipe's write end
// for its errors), so that nothing else the runtime holds open leaks into it; a program
// named without a folder is looked for on PATH alone, never in the current folder.
#include "platform/windows/WindowsProcesses.h"

#include <windows.h>

#include <memory>

#include "common/WidePath.h"
#include "platform/windows/CommandLineQuote.h"

namespace {
struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's path: as given when it names a folder, else the first PATH folder that
// holds it (with .exe added when it has no extension); empty when none does.
std::wstring programPath(const std::wstring& name) {
    if (name.find_first_of(L"/\\:") != std::wstring::npos) return name;
    const std::wstring file = name.find(L'.') == std::wstring::npos ? name + L".exe" : name;
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find(L';', at);
        if (end == std::wstring::npos) end = path.size();
        std::wstring folder = path.substr(at, end - at);
        at = end + 1;
        if (folder.empty()) continue;
        if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        if (isFile(folder + file)) return folder + file;
    }
    return {};
}

// Starts the program with `input`/`output` on NUL and `errors` as its error output, those
// handles alone inherited; the process handle, or null.
OwnedHandle start(const std::wstring& program, std::wstring line, HANDLE nul, HANDLE errors) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::unique_ptr<char[]> storage(new char[size]);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.get());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return nullptr;
    HANDLE inherited[] = {nul, errors};
    OwnedHandle process;
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                  sizeof inherited, nullptr, nullptr)) {
        STARTUPINFOEXW info{};
        info.StartupInfo.cb = sizeof info;
        info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        info.StartupInfo.hStdInput = nul;
        info.StartupInfo.hStdOutput = nul;
        info.StartupInfo.hStdError = errors;
        info.lpAttributeList = attributes;
        PROCESS_INFORMATION started{};
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                           EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                           &info.StartupInfo, &started)) {
            CloseHandle(started.hThread);
            process.reset(started.hProcess);
        }
    }
    DeleteProcThreadAttributeList(attributes);
    return process;
}
}  // namespace

ProcessStart::Outcome WindowsProcesses::run(const std::vector<std::string>& args) {
    Outcome outcome;
    if (args.empty()) return outcome;
    std::vector<std::wstring> words;
    for (const std::string& arg : args) {
        std::optional<std::wstring> word = wideText(arg);
        if (!word) return outcome;
        words.push_back(std::move(*word));
    }
    const std::wstring program = programPath(words[0]);
    if (program.empty()) return outcome;

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return outcome;
    const OwnedHandle reading(readEnd);
    OwnedHandle writing(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const OwnedHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      OPEN_EXISTING, 0, nullptr));
    if (nul.get() == INVALID_HANDLE_VALUE) return outcome;

    const OwnedHandle process = start(program, joinedCommandLine(words), nul.get(), writeEnd);
    // The child holds its own copy: with ours closed, the read ends when the child's does.
    writing.reset();
    if (!process) return outcome;
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        outcome.errors.append(chunk, got);
    DWORD status = 1;
    outcome.ran = WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0 &&
                  GetExitCodeProcess(process.get(), &status);
    outcome.succeeded = outcome.ran && status == 0;
    return outcome;
}
