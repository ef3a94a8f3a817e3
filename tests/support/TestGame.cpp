// Temp folders and in-process headless runs for the script-level tests.
#include "support/TestGame.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/CommandLine.h"
#include "common/LogSink.h"
#include "storage/ExecutableDir.h"

namespace fs = std::filesystem;

// Gathers archive entries and files for a small game, runs it inside the test process and hands
// back the exit code and log. Entries stay in memory until run packs them into the game's temp
// folder, which is also the last argument the runtime gets. The log sink and the executable
// directory belong to the whole process, so run sets both back after the call.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zem-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
    const fs::path full = fs::path(path_) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream file(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool TempDir::exists(const std::string& relative) const {
    return fs::exists(fs::path(path_) / relative);
}

bool RunResult::has(const std::string& line) const {
    return count(line) > 0;
}

int RunResult::count(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
}

std::vector<std::string> RunResult::startingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

std::string RunResult::text() const {
    std::string all;
    for (const auto& l : log) all += l + "\n";
    return all;
}

std::string archiveWithDamagedMain() {
    TempDir dir;
    std::string error;
    // The long run of one letter makes the script shrink well, so the writer has reason to store
    // it compressed; the check below throws if it did not.
    const std::string main = "-- " + std::string(300, 'x') + "\nfunction onmainloop() end\n";
    if (!writeArchive(dir.path() + "zem.dat", {{"main.zem", bytesOf(main), true}}, error))
        throw std::runtime_error("cannot write archive: " + error);
    std::string bytes = dir.read("zem.dat");
    constexpr size_t kStream = 12 + 48;  // The header and the one record.
    // Byte 56, which is 44 into the record, has to be 1 for a compressed entry.
    if (bytes.size() <= kStream || bytes[12 + 44] != 1)
        throw std::runtime_error("main.zem was not stored compressed");
    // Overwriting starts at byte 60, so the header and the record stay as written and only the
    // stream is damaged.
    for (size_t i = kStream; i < bytes.size(); ++i) bytes[i] = '\xff';
    return bytes;
}

void TestGame::addEntry(const std::string& name, const std::string& bytes, bool compress) {
    addEntry(name, bytesOf(bytes), compress);
}

// Adding a name again replaces its content and flag in place, so calling setMain twice leaves one
// main.zem.
void TestGame::addEntry(const std::string& name, const std::vector<uint8_t>& bytes, bool compress) {
    for (auto& e : entries_) {
        if (e.name == name) {
            e.content = bytes;
            e.compress = compress;
            return;
        }
    }
    entries_.push_back(ArchiveInput{name, bytes, compress});
}

RunResult TestGame::run(unsigned frames, const std::string& events,
                        const std::vector<std::string>& extraArgs) {
    std::string error;
    // Without entries no archive is written, and a zem.dat already put in the folder stays as it
    // is.
    if (!entries_.empty() && !writeArchive(dir_.path() + "zem.dat", entries_, error))
        throw std::runtime_error("cannot write archive: " + error);
    std::vector<std::string> args = {"--frames", std::to_string(frames)};
    if (!windowed_) args.insert(args.begin(), "--headless");
    if (!events.empty()) {
        dir_.write("events.txt", events);
        args.push_back("--events");
        args.push_back(dir_.path() + "events.txt");
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back(dir_.path());

    RunResult result;
    // The sink holds a reference to the local result, so it has to be replaced before this
    // function returns.
    setLogSink([&](std::string_view line) { result.log.emplace_back(line); });
    const std::string previousDir = executableDirectory();
    result.exitCode = runZem(args);
    setExecutableDirectory(previousDir);
    setLogSink({});
    return result;
}
