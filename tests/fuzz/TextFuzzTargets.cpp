// Fuzz targets of the text formats: settings files (plain and encoded), events files
// and text resources split into lines.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/EventScript.h"
#include "storage/IniFile.h"
#include "storage/ResourceText.h"

namespace {

// Reads the keys the runtime reads at start-up and a few odd ones.
void readSome(const IniFile& file) {
    long sum = 0;
    sum += file.getNumber("startup", "fps", 60);
    sum += file.getBool("sound", "stereo", 1);
    sum += static_cast<long>(file.getString("startup", "ignore_include_void", "", 512).size());
    sum += static_cast<long>(file.getString("", "", nullptr, 4).size());
    sum += file.getNumber("-", "-", 0);
    (void)sum;
}

// Loads the file with `key`, stores a probe value in a section of its own, writes it
// back, and checks that a reload with the same key finds the probe. The section is new
// (so it is written first): in a section the file already has, an entry with key "["
// and value "]" is written as the line "[=]", which reads back as a header, and the
// format has no escapes to prevent that.
std::string roundTrip(const ScratchFolder& folder, const std::string& content, uint8_t key,
                      const std::string& probe) {
    std::string probeSection = "fuzz probe";
    while (content.find(probeSection) != std::string::npos) probeSection += '+';
    const char* const kProbeSection = probeSection.c_str();
    folder.write("zem.ini", content);
    {
        IniFile file("zem.ini", true);
        file.setEncodingKey(key);
        file.open();
        readSome(file);
        file.setString(kProbeSection, "k", probe);
        if (file.getString(kProbeSection, "k", "", 512) != probe)
            return "stored value not read back";
        file.close();
        if (file.isOpen()) return "close() left it open";
    }
    IniFile again("zem.ini", true);
    again.setEncodingKey(key);
    again.open();
    readSome(again);
    if (again.getString(kProbeSection, "k", "<none>", 512) != probe)
        return "probe lost after writing with key " + std::to_string(key);
    return "";  // The destructor writes it once more.
}

std::string withoutZeros(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out += c;
    return out;
}
}  // namespace

std::string fuzzIniFile(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const uint8_t key = bytes.u8();
    const std::string content = bytes.rest();
    ScratchFolder folder;

    // The probe is a piece of the input without line ends or zero bytes.
    std::string probe;
    for (char c : content.substr(0, 40))
        if (c != '\n' && c != '\r' && c != '\0') probe += c;

    for (const uint8_t k : {uint8_t{0}, key})
        if (std::string problem = roundTrip(folder, content, k, probe); !problem.empty())
            return problem;

    // The encoded file read plain, and the text coder on its own.
    {
        IniFile plain("zem.ini", true);
        plain.open();
        readSome(plain);
    }
    std::string decoded;
    IniFile::decode(content, key, decoded);
    std::string back;
    if (!IniFile::decode(IniFile::encode(content, key), key, back))
        return "encoded text does not decode";
    if (back != withoutZeros(content)) return "decode(encode(text)) differs from the text";
    return "";
}

std::string fuzzEventScript(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    EventScript script;
    std::string error;
    if (!script.parse(text, error)) {
        if (error.rfind("line ", 0) != 0) return "refusal without a line number: " + error;
        return "";
    }
    size_t events = 0;
    for (unsigned frame = 0; frame <= 3; ++frame) events += script.eventsBefore(frame).size();
    if (!script.eventsBefore(0).empty()) return "an event before frame 1";
    (void)events;
    return "";
}

std::string fuzzResourceText(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const bool lineMode = bytes.u8() & 1;
    const int64_t first = static_cast<int32_t>(bytes.u32());
    const int64_t end = static_cast<int32_t>(bytes.u32());
    const std::string content = bytes.rest();
    ResourceText text;
    text.assign(std::vector<uint8_t>(content.begin(), content.end()), lineMode);
    if (text.size() != content.size()) return "size differs from the bytes";

    // Lines hold no line ends, and with their ends they make up the whole text.
    size_t covered = 0;
    for (uint32_t n = 0; n < text.lineCount(); ++n) {
        const auto line = text.line(n);
        if (!line) return "line below the count missing";
        if (line->find_first_of("\r\n") != std::string_view::npos) return "a line holds a line end";
        covered += line->size();
    }
    if (lineMode) {
        size_t ends = 0;
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] == '\n' ||
                (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')))
                ++ends;
            if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++covered;
        }
        if (covered + ends != content.size()) return "lines and line ends do not make up the text";
    } else if (text.lineCount() != 0) {
        return "lines without line mode";
    }
    if (text.line(text.lineCount())) return "a line past the count";
    if (text.line(-1)) return "line -1";

    const auto whole = text.range(0, text.size());
    if (!whole || *whole != content) return "range(0, size) differs from the text";
    if (const auto part = text.range(first, end)) {
        if (first < 0 || first > end || end > static_cast<int64_t>(content.size()))
            return "range outside accepted";
        if (*part != std::string_view(content).substr(static_cast<size_t>(first),
                                                      static_cast<size_t>(end - first)))
            return "range differs from the bytes";
    }
    if (!text.clear() || text.present() || text.size() != 0) return "clear() left the resource";
    return "";
}
