// Reading the Vorbis identification, comment and setup headers with libogg and
// libvorbis, all state freed on every path.
#include "audio/VorbisHeaders.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

namespace {
// Feeds in-memory Ogg bytes through libogg and hands the Vorbis header packets to libvorbis,
// turning the first failure into a text. Bytes go in blocks to a sync state that yields pages, and
// the pages of one stream go to a stream state that yields packets. `firstPage` must succeed
// before `nextPacket` or `morePacketsOnPage`, since it sets up the stream state both of them read.
constexpr size_t kFeedBytes = 4096;

// The pages of one logical stream, in order, as libogg finds them in the bytes.
class OggPackets {
  public:
    // Keeps only the pointer, so the caller's bytes must outlive this object.
    OggPackets(const uint8_t* data, size_t size) : data_(data), size_(size) {
        ogg_sync_init(&sync_);
    }
    ~OggPackets() {
        // The stream state is cleared only if `firstPage` got far enough to initialise it.
        if (streamOpen_) ogg_stream_clear(&stream_);
        ogg_sync_clear(&sync_);
    }
    OggPackets(const OggPackets&) = delete;
    OggPackets& operator=(const OggPackets&) = delete;

    // The first page of the first stream; false when there is none.
    bool firstPage() {
        ogg_page page;
        if (!nextPage(page)) return false;
        // The first page's serial number picks the stream that is followed from here on.
        ogg_stream_init(&stream_, ogg_page_serialno(&page));
        streamOpen_ = true;
        return ogg_stream_pagein(&stream_, &page) == 0;
    }
    // 1: a packet; 0: the bytes ran out; -1: a gap in the stream.
    int nextPacket(ogg_packet& packet) {
        for (;;) {
            // Packets already assembled are drained first; a new page is fetched only when none is
            // complete, so a packet may span several pages.
            const int got = ogg_stream_packetout(&stream_, &packet);
            if (got != 0) return got < 0 ? -1 : 1;
            ogg_page page;
            if (!nextPage(page)) return 0;
            // Pages of other streams multiplexed into the same bytes are skipped.
            if (ogg_page_serialno(&page) == stream_.serialno) ogg_stream_pagein(&stream_, &page);
        }
    }
    bool morePacketsOnPage() { return ogg_stream_packetpeek(&stream_, nullptr) != 0; }

  private:
    bool nextPage(ogg_page& page) {
        while (ogg_sync_pageout(&sync_, &page) != 1) {
            if (fed_ >= size_) return false;
            // The last block is shorter: 10000 bytes go in as 4096, 4096 and 1808.
            const size_t n = std::min(kFeedBytes, size_ - fed_);
            char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
            if (!buffer) return false;
            std::memcpy(buffer, data_ + fed_, n);
            ogg_sync_wrote(&sync_, static_cast<long>(n));
            fed_ += n;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t fed_ = 0;
    ogg_sync_state sync_;
    ogg_stream_state stream_{};
    bool streamOpen_ = false;
};

struct VorbisSetup {
    vorbis_info info;
    vorbis_comment comment;
    // libvorbis needs both structures initialised before the first header is read into them; the
    // destructor then clears them on each return.
    VorbisSetup() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisSetup() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisSetup(const VorbisSetup&) = delete;
    VorbisSetup& operator=(const VorbisSetup&) = delete;
};

bool isVorbisIdentification(const ogg_packet& packet) {
    // The length test comes first, as the type byte and the six letters take 7 bytes.
    return packet.bytes >= 7 && packet.packet[0] == 1 &&
           std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}
}  // namespace

std::string vorbisHeaderFault(const uint8_t* data, size_t size) {
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return "";
    OggPackets packets(data, size);
    ogg_packet packet;
    if (!packets.firstPage() || packets.nextPacket(packet) != 1) return "";
    if (!isVorbisIdentification(packet)) return "";
    if (!packet.b_o_s) return "damaged: its first Vorbis page does not begin the stream";
    if (packets.morePacketsOnPage()) return "damaged: its first Vorbis page holds more packets";
    VorbisSetup setup;
    if (vorbis_synthesis_headerin(&setup.info, &setup.comment, &packet) != 0)
        return "damaged: its Vorbis identification header does not read";
    // The order matters: libvorbis accepts the comment header only after identification, and the
    // setup header last.
    for (const char* header : {"comment", "setup"}) {
        const int got = packets.nextPacket(packet);
        if (got == 0)
            return std::string("damaged: cut off before its Vorbis ") + header + " header";
        if (got < 0 || vorbis_synthesis_headerin(&setup.info, &setup.comment, &packet) != 0)
            return std::string("damaged: its Vorbis ") + header + " header does not read";
    }
    vorbis_dsp_state dsp;
    // Headers can each parse and still not give a working decoder, so one is built as a trial and
    // cleared at once.
    if (vorbis_synthesis_init(&dsp, &setup.info) != 0)
        return "damaged: its Vorbis headers do not set up a decoder";
    vorbis_dsp_clear(&dsp);
    return "";
}
