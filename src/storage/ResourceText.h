// The text-resource module: the current resource, a copy of one archive entry's bytes,
// split into lines on request (CR LF, CR or LF end a line; terminators are not kept).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class ResourceText {
  public:
    // Replaces the current resource by a copy of the archive entry `name` (a C string;
    // null names none); false, with no resource, after its pair when the entry cannot be
    // extracted.
    bool open(const char* name, bool lineMode);
    // Takes `bytes` as the current resource, replacing any; splits it in line mode.
    void assign(std::vector<uint8_t> bytes, bool lineMode);
    // Frees the resource; false when none was current.
    bool clear();

    bool present() const { return present_; }
    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t lineCount() const { return static_cast<uint32_t>(lines_.size()); }
    // The bytes [first, end); none when first > end or end > size.
    std::optional<std::string_view> range(int64_t first, int64_t end) const;
    // Line n without its terminator; none when n is not below the line count.
    std::optional<std::string_view> line(int64_t n) const;

  private:
    struct Line {
        uint32_t first;
        uint32_t length;
    };
    void splitLines();

    bool present_ = false;
    std::vector<uint8_t> bytes_;
    std::vector<Line> lines_;
};
