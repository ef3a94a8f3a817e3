// The scratch folder of the fuzz targets and the fuzz byte reader.
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "storage/ExecutableDir.h"

namespace fs = std::filesystem;

namespace {
// Made on first use; its destructor removes it when the process ends normally.
struct ScratchRoot {
    std::string path;
    ScratchRoot() {
        // mkdtemp() replaces the six X's in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "zem-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        path = pattern + "/";
    }
    ~ScratchRoot() {
        // With an error code remove_all() reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const std::string& scratchRoot() {
    static ScratchRoot root;
    return root.path;
}
}  // namespace

// The old directory is saved before the body replaces it, so nested folders restore correctly in
// reverse order, though all share one root.
ScratchFolder::ScratchFolder() : previous_(executableDirectory()) {
    setExecutableDirectory(scratchRoot());
}

// Files stay in the shared root, so a later ScratchFolder still sees them unless it overwrites
// them or calls clear().
ScratchFolder::~ScratchFolder() {
    setExecutableDirectory(previous_);
}

const std::string& ScratchFolder::path() const {
    return scratchRoot();
}

void ScratchFolder::write(const std::string& name, const void* bytes, size_t size) const {
    std::ofstream file(path() + name, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

std::string ScratchFolder::read(const std::string& name) const {
    // A file that cannot be opened reads as the empty text.
    std::ifstream file(path() + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ScratchFolder::clear() const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path(), ignored))
        fs::remove_all(entry.path(), ignored);
}

uint32_t FuzzBytes::u32() {
    uint32_t value = 0;
    // Lowest byte first: 01 02 00 00 gives 513. Input that ends early leaves the upper bytes zero.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(u8()) << (8 * i);
    return value;
}

double FuzzBytes::f64() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(u8()) << (8 * i);
    double value;
    // Copies the bit pattern unchanged, so NaN and infinities can come out too.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string FuzzBytes::text(size_t length) {
    // Clamped so that position_ never passes size_: text(16) with 5 bytes left returns 5.
    const size_t n = length < remaining() ? length : remaining();
    std::string out(reinterpret_cast<const char*>(data_ + position_), n);
    position_ += n;
    return out;
}
