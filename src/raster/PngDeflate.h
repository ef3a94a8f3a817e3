// The zlib stream of a PNG's image data: each row of RGB565 pixels widened to 8-bit RGB
// and given the up filter, deflated in fixed chunks of whole rows on several threads and
// joined into one stream, the same bytes for the same picture whatever the core count.
#pragma once

#include <cstdint>
#include <string>

struct Surface;

// One row of RGB565 pixels as 8-bit RGB, each channel widened by bit replication.
void widenRow(const uint16_t* in, int width, uint8_t* out);

// The picture's up-filtered rows as one zlib stream, appended to `out`; false when
// memory runs out. `threads` 0 means as many as the machine has (up to a few); any
// count gives the same bytes.
bool deflateRows(const Surface& surface, std::string& out, unsigned threads = 0);
