// A check of an Ogg Vorbis stream's three header packets, made before the sound file
// reader opens the stream: the reader does not free what a damaged header left
// allocated, and it goes on to decode with a setup header that did not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the bytes are not Ogg Vorbis or their headers read; else why they do not.
std::string vorbisHeaderFault(const uint8_t* data, size_t size);
