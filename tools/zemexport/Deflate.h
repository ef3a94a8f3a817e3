// Deflating a whole buffer at once with zlib, as both download formats need it: raw
// for a zip entry, with a gzip wrapper for a tar.gz.
#pragma once

#include <string>

enum class DeflateWrapper { Raw, Gzip };

// False when zlib fails or the data is too large for one call (4 GiB).
bool deflateWhole(const std::string& data, DeflateWrapper wrapper, int level, std::string& out);
