// One deflate call over the whole input into a buffer of zlib's bound for it.
#include "zemexport/Deflate.h"

#include <zlib.h>

bool deflateWhole(const std::string& data, DeflateWrapper wrapper, int level, std::string& out) {
    if (data.size() > 0xFFFFFFFFu) return false;
    z_stream stream{};
    // -15 window bits: no wrapper; 15 + 16: a gzip wrapper, whose time field zlib leaves
    // at zero, so that equal inputs give equal bytes.
    const int windowBits = wrapper == DeflateWrapper::Raw ? -15 : 15 + 16;
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}
