// Loading, querying, storing and writing back of sectioned key=value settings files,
// and the three-digits-per-byte encoding with a one-byte key. New sections and entries
// go to the front of their lists, so a file that is loaded and saved comes out reversed.
#include "storage/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"

namespace {

constexpr size_t kMaxPathCharacters = 254;
constexpr size_t kPieceLength =
    1499;  // The longest line read at once; longer lines come in pieces.
const std::string kUndecodable = "-";  // Stands for any text that does not decode.

// Characters of a UTF-8 path (continuation bytes are not counted).
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

uint8_t maskAt(size_t position, uint8_t key) {
    const unsigned shift = static_cast<unsigned>((position + 1) % 256);
    return shift < 8 ? static_cast<uint8_t>(key << shift) : 0;
}

// The decimal integer at the start of `text`: leading spaces skipped, optional sign,
// digits up to the first other character; 0 without digits. Settings numbers are 32-bit
// integers, so a value beyond that range saturates.
long leadingInteger(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<long>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The text with each CR LF turned into LF, as a text-mode read gives it.
std::string withoutCarriageReturns(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

// The folder of a full path, opened as named.
SharedFolder folderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    FolderFile folder =
        openFolderPath(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    if (!folder) return nullptr;
    return std::make_shared<const Descriptor>(std::move(folder.fd));
}

std::string nameOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

IniFile::IniFile(const std::string& name, bool besideExecutable)
    : IniFile(besideExecutable ? gameFolder() : folderOfPath(name),
              besideExecutable ? name : nameOfPath(name),
              besideExecutable ? executableDirectory() + name : name) {}

IniFile::IniFile(SharedFolder folder, const std::string& name, const std::string& path)
    : folder_(std::move(folder)), name_(name), path_(path) {
    // A path that is too long, or that a NUL would cut short (and so name another file),
    // is treated as a file that can't be opened: it loads empty and is never written.
    pathUsable_ = characterCount(path_) <= kMaxPathCharacters &&
                  path_.find('\0') == std::string::npos && !name_.empty();
}

IniFile::~IniFile() {
    if (open_) close();
}

void IniFile::open() {
    open_ = true;
    if (!sections_.empty()) return;
    keepOnDisk_ = false;
    if (!pathUsable_ || !folder_) return;
    FolderFile file = openInFolder(folder_->get(), name_, O_RDONLY);
    std::string raw;
    if (!file || !readAll(file.fd.get(), raw)) {
        keepOnDisk_ = file.fault != FileFault::Missing;
        if (isRefusal(file.fault)) tellRefused(path_, file);
        return;
    }
    if (hardLinks_ == HardLinks::Refuse && file.links > 1) tellHardLinked(path_);
    const std::string text = withoutCarriageReturns(raw);
    raw = std::string();

    std::string sectionName;
    size_t position = 0;
    while (position < text.size()) {
        const size_t lineEnd = text.find('\n', position);
        size_t length =
            lineEnd == std::string::npos ? text.size() - position : lineEnd - position + 1;
        if (length > kPieceLength) length = kPieceLength;
        std::string line = text.substr(position, length);
        position += length;
        // Lines are C texts: a NUL ends what is seen of the piece.
        const size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);
        if (line.empty()) continue;
        loadLine(line, sectionName);
    }
}

void IniFile::loadLine(const std::string& line, std::string& sectionName) {
    // "[name]" and its line end: longer than three characters, "[" first and "]" just
    // before the end. The empty name's header "[]" and its line end is taken too, so
    // that the section of entries before the first header survives a save and a reload.
    const size_t length = line.size();
    if ((length > 3 || line == "[]\n") && line[0] == '[' && line[length - 2] == ']') {
        const std::string raw = line.substr(1, line.find(']') - 1);
        sectionName = raw;
        if (encodingKey_ != 0 && !decode(raw, encodingKey_, sectionName))
            sectionName = kUndecodable;
        return;
    }
    std::string key;
    std::string value;
    const size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0) {
        key = line.substr(0, equals);
        const size_t valueEnd = line.find('\n', equals + 1);
        value = line.substr(
            equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1);
    }
    if (encodingKey_ != 0) {
        std::string plainKey;
        std::string plainValue;
        if (decode(key, encodingKey_, plainKey) && decode(value, encodingKey_, plainValue)) {
            key = plainKey;
            value = plainValue;
        } else {
            key = kUndecodable;
            value = kUndecodable;
        }
    }
    Section& section = sectionNamed(sectionName);
    if (!key.empty()) store(section, key, value);
}

bool IniFile::close() {
    if (!open_) return true;
    open_ = false;
    std::string file;
    const auto text = [this](const std::string& plain) {
        return encodingKey_ != 0 ? encode(plain, encodingKey_) : plain;
    };
    for (const Section& section : sections_) {
        file.append("[").append(text(section.name)).append("]\n");
        for (const Entry& entry : section.entries)
            file.append(text(entry.key)).append("=").append(text(entry.value)).append("\n");
        file.append("\n");
    }
    discard();
    if (!pathUsable_ || !folder_ || keepOnDisk_) return false;
    return replaceFileAt(folder_->get(), name_, file, hardLinks_);
}

void IniFile::discard() {
    open_ = false;
    sectionsByName_.clear();
    sections_.clear();
}

const IniFile::Entry* IniFile::findEntry(const std::string& section, const std::string& key) const {
    const auto s = sectionsByName_.find(section);
    if (s == sectionsByName_.end()) return nullptr;
    const auto e = s->second->byKey.find(key);
    return e == s->second->byKey.end() ? nullptr : e->second;
}

std::string IniFile::getString(const std::string& section, const std::string& key,
                               const char* defaultValue, size_t maxLength) const {
    const Entry* entry = findEntry(section, key);
    std::string result = entry ? entry->value : std::string(defaultValue ? defaultValue : "");
    if (result.size() > maxLength) result.resize(maxLength);
    return result;
}

long IniFile::getNumber(const std::string& section, const std::string& key,
                        long defaultValue) const {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", defaultValue);
    return leadingInteger(getString(section, key, text, 30));
}

long IniFile::getBool(const std::string& section, const std::string& key, long defaultValue) const {
    const std::string text = getString(section, key, "-1", 4);
    if (text == "1") return 1;
    if (text == "0") return 0;
    return defaultValue;
}

void IniFile::setString(const std::string& section, const std::string& key,
                        const std::string& value) {
    Section& s = sectionNamed(section);
    if (!key.empty()) store(s, key, value);
}

void IniFile::setNumber(const std::string& section, const std::string& key, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    setString(section, key, text);
}

IniFile::Section& IniFile::sectionNamed(const std::string& name) {
    if (const auto found = sectionsByName_.find(name); found != sectionsByName_.end())
        return *found->second;
    Section& section = sections_.emplace_front();
    section.name = name;
    sectionsByName_.emplace(section.name, &section);
    return section;
}

void IniFile::store(Section& section, const std::string& key, const std::string& value) {
    if (const auto found = section.byKey.find(key); found != section.byKey.end()) {
        found->second->value = value;
        return;
    }
    Entry& entry = section.entries.emplace_front(Entry{key, value});
    section.byKey.emplace(entry.key, &entry);
}

std::string IniFile::encode(const std::string& text, uint8_t key) {
    std::string out;
    out.reserve(text.size() * 3);
    char digits[4];
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned byte = static_cast<uint8_t>(text[i]) ^ maskAt(i, key);
        std::snprintf(digits, sizeof digits, "%03u", byte);
        out += digits;
    }
    return out;
}

bool IniFile::decode(const std::string& text, uint8_t key, std::string& out) {
    if (text.size() % 3 != 0) return false;
    std::string plain;
    plain.reserve(text.size() / 3);
    for (size_t j = 0; j < text.size() / 3; ++j) {
        const long number = leadingInteger(text.substr(j * 3, 3));
        const uint8_t byte =
            static_cast<uint8_t>(static_cast<unsigned long>(number) & 0xFF) ^ maskAt(j, key);
        if (byte != 0) plain += static_cast<char>(byte);
    }
    out = std::move(plain);
    return true;
}
