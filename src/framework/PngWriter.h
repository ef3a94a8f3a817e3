// Writes an RGB565 surface as an 8-bit RGB PNG, each channel widened by bit replication.
#pragma once

#include <string>

struct Surface;

bool writePng(const std::string& path, const Surface& surface);
