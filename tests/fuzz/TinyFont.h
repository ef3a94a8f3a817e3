// A tiny TrueType face built into the fuzz targets, so their games can load a font
// without reading anything outside the scratch folder.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> tinyTrueTypeFace();
