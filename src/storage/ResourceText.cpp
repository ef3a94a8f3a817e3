// Holding, splitting and slicing the current text resource.
#include "storage/ResourceText.h"

#include <string>
#include <utility>

#include "binding/Report.h"
#include "common/UserMessage.h"
#include "storage/ResourceArchive.h"

// Clearing first means a failed open leaves no resource, not the previous one. An entry whose
// expansion failed arrives as an empty vector, so it still opens, with size 0.
bool ResourceText::open(const char* name, bool lineMode) {
    clear();
    std::optional<std::vector<uint8_t>> bytes;
    if (name) bytes = readEntry(std::string(name));
    if (!bytes) {
        reportPair(kReportError, "OPENRES: UNABLE TO EXTRACT RESOURCE FILE %s!",
                   "ERR||OPENRES: UNABLE TO EXTRACT RESOURCE FILE %s!", name ? name : "");
        // The reason is the one this thread's last extraction left, so a null name, which ran
        // none, must skip it.
        if (name) tellUser("cannot open resource %s: %s", name, missingEntryReason());
        return false;
    }
    assign(std::move(*bytes), lineMode);
    return true;
}

void ResourceText::assign(std::vector<uint8_t> bytes, bool lineMode) {
    // The old line offsets index the old bytes, so both go together.
    clear();
    bytes_ = std::move(bytes);
    present_ = true;
    if (lineMode) splitLines();
}

bool ResourceText::clear() {
    const bool was = present_;
    present_ = false;
    // Swapping with a temporary gives the memory back, where a plain clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(bytes_);
    std::vector<Line>().swap(lines_);
    return was;
}

// Appends to lines_, which must be empty. "a\r\n\nb" gives {0,1}, {3,0} and {4,1}: CR LF is
// skipped as one terminator, the lone LF ends an empty line.
void ResourceText::splitLines() {
    const size_t size = bytes_.size();
    size_t start = 0;
    size_t i = 0;
    // A text that ends with a terminator has no empty line after it.
    while (i < size) {
        const uint8_t byte = bytes_[i];
        if (byte == '\r' || byte == '\n') {
            lines_.push_back(Line{static_cast<uint32_t>(start), static_cast<uint32_t>(i - start)});
            const bool crLf = byte == '\r' && i + 1 < size && bytes_[i + 1] == '\n';
            i += crLf ? 2 : 1;
            start = i;
        } else if (i + 1 == size) {
            lines_.push_back(
                Line{static_cast<uint32_t>(start), static_cast<uint32_t>(i + 1 - start)});
            break;
        } else {
            ++i;
        }
    }
}

// An empty range within bounds gives an empty view, not nullopt. Views point into bytes_ and die
// with the next open, assign or clear.
std::optional<std::string_view> ResourceText::range(int64_t first, int64_t end) const {
    if (first < 0 || first > end || end > static_cast<int64_t>(bytes_.size())) return std::nullopt;
    const char* base = reinterpret_cast<const char*>(bytes_.data());
    if (first == end) return std::string_view();
    return std::string_view(base + first, static_cast<size_t>(end - first));
}

// Without line mode lines_ is empty, so every n gives nullopt.
std::optional<std::string_view> ResourceText::line(int64_t n) const {
    if (n < 0 || n >= static_cast<int64_t>(lines_.size())) return std::nullopt;
    const Line& l = lines_[static_cast<size_t>(n)];
    if (l.length == 0) return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + l.first, l.length);
}
