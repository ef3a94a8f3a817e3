// Helpers of the fuzz targets: a scratch folder that is the executable directory while
// one input runs, and a reader that turns fuzz bytes into numbers, flags and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A process-wide temp folder, made once and removed at exit. While a ScratchFolder
// lives it is the executable directory; the previous one comes back afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& path() const;
    // Writes a file in the folder, replacing it.
    void write(const std::string& name, const void* bytes, size_t size) const;
    void write(const std::string& name, const std::string& bytes) const {
        write(name, bytes.data(), bytes.size());
    }
    std::string read(const std::string& name) const;
    // Removes every file and folder in it.
    void clear() const;

  private:
    std::string previous_;
};

// Reads fuzz bytes front to back; past the end every read gives zeros.
class FuzzBytes {
  public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return position_ >= size_; }
    size_t remaining() const { return empty() ? 0 : size_ - position_; }
    uint8_t u8() { return empty() ? 0 : data_[position_++]; }
    uint32_t u32();
    double f64();
    // Up to `length` bytes (fewer at the end).
    std::string text(size_t length);
    // Everything that is left.
    std::string rest() { return text(remaining()); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};
