// Writes the mixed output to a PCM WAVE file: the header first with empty sizes, the
// samples as they come, and the sizes filled in at close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/AudioFormat.h"

class WavFileWriter {
  public:
    WavFileWriter() = default;
    ~WavFileWriter() { close(); }
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool open(const std::string& path, const OutputFormat& format);
    // Appends samples in the output format (16-bit ones in host order). Data beyond what
    // a WAVE file can describe is dropped.
    void append(const void* data, size_t bytes);
    // Fixes up the header and closes the file.
    void close();
    bool isOpen() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
    int bits_ = 16;
    uint32_t dataBytes_ = 0;
};
