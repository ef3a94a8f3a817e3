// The archive reader on hand-built archives in a temp folder: the worked example,
// compressed entries, every way a lookup or an expansion fails, and the blob's states.
#include "storage/ResourceArchive.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include "storage/ArchiveBytes.h"
#include "zempack/ArchiveWriter.h"

using namespace archive_bytes;

namespace {

// Builds archives in memory, writes them into a GameFolder and checks what ResourceArchive,
// extractEntry and readEntry make of them. Well-formed archives come from archiveOf, which wraps
// plain or packed entries in a matching header, or from buildArchive, the real writer. Broken ones
// call header and record directly, so that a single field can lie. The folder has to exist and be
// filled before the lookups, since they find the archive by the bare name zem.dat. A lookup first
// finds an entry and then expands it, and the tests keep failures of these two steps apart.
std::vector<uint8_t> lzoCompress(const std::string& content) {
    EXPECT_EQ(lzo_init(), LZO_E_OK);
    // LZO1X can make data that does not compress slightly longer, so the buffer has the usual
    // worst-case size: for 2000 bytes it is 2000 + 125 + 67 = 2192.
    std::vector<uint8_t> stream(content.size() + content.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = stream.size();
    EXPECT_EQ(lzo1x_1_compress(reinterpret_cast<const uint8_t*>(content.data()), content.size(),
                               stream.data(), &length, work.data()),
              LZO_E_OK);
    // The compressor reports through length how much it wrote; without this cut the unused end of
    // the buffer would count as stored bytes.
    stream.resize(length);
    return stream;
}

// A compressed entry whose record says `size`, followed directly by the next one.
std::vector<uint8_t> packedEntry(const std::string& name, const std::vector<uint8_t>& stream,
                                 uint32_t size) {
    const auto packed = static_cast<uint32_t>(stream.size());
    // The record's length field covers the 48-byte record and the stored bytes, which is how a
    // reader steps to the next entry. A stream of 7 bytes gives 55.
    return concat({record(name, packed, size, 48 + packed, 1), stream});
}

// An archive of the given entries with a correct header.
std::vector<uint8_t> archiveOf(std::initializer_list<std::vector<uint8_t>> entries) {
    std::vector<uint8_t> body = concat(entries);
    // The header takes 12 bytes and holds the entry count and the offset where the entries end.
    // One entry main.zem with abc ends at 12 + 48 + 3 = 63.
    return concat(
        {header(static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(12 + body.size())),
         body});
}

// One byte repeated 2000 times shrinks to a small fraction, so a compressed entry is easy to tell
// from a plain one.
const std::string kRepetitive(2000, 'z');

}  // namespace

TEST(ResourceArchive, WorkedExampleByteForByte) {
    // Numbers are stored with the low byte first. The name field is 32 bytes, here 8 letters and
    // 24 NULs; the end offset 0x3F is 63, the size of the whole file, and the record length 0x33
    // is 51, which is 48 + 3.
    const std::vector<uint8_t> expected = {0x2E, 0x6C, 0x7A, 0x61, 0x01, 0x00, 0x00, 0x00, 0x3F,
                                           0x00, 0x00, 0x00,  // header
                                           'm',  'a',  'i',  'n',  '.',  'z',  'e',  'm',  0,
                                           0,    0,    0,    0,    0,    0,    0,    0,    0,
                                           0,    0,    0,    0,    0,    0,    0,    0,    0,
                                           0,    0,    0,    0,    0,  // name and 24 NULs
                                           0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x33,
                                           0x00, 0x00, 0x00,        // packed, size, length
                                           0x00, 0x00, 0x00, 0x00,  // compressed, reserved
                                           0x61, 0x62, 0x63};
    ASSERT_EQ(expected.size(), 63u);
    EXPECT_EQ(archiveOf({plainEntry("main.zem", "abc")}), expected);

    std::vector<uint8_t> built;
    std::string error;
    // The test helpers and the real writer must both produce these bytes, so a change of the
    // format in one of them alone shows up here.
    ASSERT_TRUE(buildArchive({{"main.zem", bytesOf("abc"), true}}, built, error)) << error;
    EXPECT_EQ(built, expected);  // Three bytes never shrink, so the entry stays plain.

    GameFolder folder;
    folder.writeArchive(expected);
    EXPECT_EQ(readEntry("main.zem"), bytesOf("abc"));
}

TEST(ResourceArchive, CompressedEntriesFromTheWriterExpand) {
    const std::string text = "hello hello hello hello hello hello hello hello hello hello";
    std::vector<uint8_t> built;
    std::string error;
    // The flag asks for compression. c.txt has the content of a.txt with the flag off, so both
    // ways of storing it must read back the same.
    ASSERT_TRUE(buildArchive({{"a.txt", bytesOf(kRepetitive), true},
                              {"b.txt", bytesOf(text), true},
                              {"c.txt", bytesOf(kRepetitive), false},
                              {"d.txt", {}, true}},
                             built, error))
        << error;
    // a.txt is compressed: its stored length is far below its size.
    EXPECT_EQ(built[12 + 44], 1);
    // The packed length follows the 32-byte name of the first record, which starts at 12. Two
    // bytes are enough to read here, because the value is small.
    EXPECT_LT(built[12 + 32] | built[12 + 33] << 8, 200);
    EXPECT_EQ(built[4], 4);
    // The end offset must equal the file size. Only its low two bytes are compared, which works
    // while the archive stays below 65536 bytes; this one is under 3000.
    EXPECT_EQ(built[8] | built[9] << 8, static_cast<int>(built.size()));

    GameFolder folder;
    folder.writeArchive(built);
    EXPECT_EQ(readEntry("a.txt"), bytesOf(kRepetitive));
    EXPECT_EQ(readEntry("b.txt"), bytesOf(text));
    EXPECT_EQ(readEntry("c.txt"), bytesOf(kRepetitive));
    // An empty entry counts as found: the result holds a value, and that value is an empty vector.
    EXPECT_EQ(readEntry("d.txt"), std::vector<uint8_t>{});
}

TEST(ResourceArchive, WriterRefusesBadNames) {
    // The output starts with known bytes so that the test can see a refusal leave it untouched,
    // even though the valid entry ok comes before the bad name.
    std::vector<uint8_t> out = {1, 2, 3};
    // The 32-byte name field needs a closing NUL, which leaves 31 bytes for the name. A NUL inside
    // a name would end it early, so a\0b is refused as well as the empty and the 32-byte name.
    for (const std::string& name : {std::string(), std::string(32, 'n'), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name.size());
        std::string error;
        EXPECT_FALSE(buildArchive({{"ok", {}, true}, {name, {}, true}}, out, error));
        EXPECT_NE(error.find("1 to 31 bytes"), std::string::npos) << error;
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    }
    std::string error;
    EXPECT_TRUE(buildArchive({{std::string(31, 'n'), {}, true}}, out, error)) << error;
}

// What an extraction of `key` from an archive gives.
enum class Outcome { NoOpen, NotFound, NoBytes, Content };

// One row of the table below. The key is a std::string because some keys contain a NUL, and
// content is compared only when the outcome is Content. NoOpen means the file is refused as an
// archive, NotFound that it opens without giving the entry, and NoBytes that the entry is found
// but cannot be expanded.
struct ArchiveCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string key;
    Outcome outcome;
    std::string content = "";
};

TEST(ResourceArchive, LookupAndExpansionCases) {
    const std::vector<uint8_t> stream = lzoCompress(kRepetitive);
    const auto streamSize = static_cast<uint32_t>(stream.size());
    // One literal, then a match 2048 bytes back, then the end marker.
    const std::vector<uint8_t> reachesBack = {18, 'a', 0xFC, 0xFF, 0x11, 0, 0};
    // Entries without a header, so a case can put its own end offset in front. The first entry
    // takes 48 + 1 = 49 bytes, which puts the second record at offset 12 + 49 = 61.
    const std::vector<uint8_t> twoEntries =
        concat({plainEntry("first", "1"), plainEntry("second", "2")});
    const std::string name31(31, 'k');

    // The walk starts at offset 12 and visits a record while its offset is below the end offset:
    // second starts at 61, so an end of 61 hides it and 62 shows it. A length field below 48 ends
    // the walk, and 12 + 0xFFFFFFF4 would wrap to 0 in 32 bits. Stored bytes that the file lacks
    // make an entry not found; a stream that is there but does not expand makes it found without
    // bytes. A size above the real output is allowed: 5000 still yields 2000 bytes, while 1999
    // fails.
    const std::vector<ArchiveCase> cases = {
        {"plain entry", archiveOf({plainEntry("main.zem", "abc")}), "main.zem", Outcome::Content,
         "abc"},
        {"wrong magic", concat({header(1, 63, ".lzb"), plainEntry("main.zem", "abc")}), "main.zem",
         Outcome::NoOpen},
        {"file shorter than a header",
         {0x2E, 0x6C, 0x7A, 0x61, 1, 0, 0, 0, 63, 0, 0},
         "main.zem",
         Outcome::NoOpen},
        {"empty file", {}, "main.zem", Outcome::NoOpen},
        {"entry count 0", concat({header(0, 63), plainEntry("main.zem", "abc")}), "main.zem",
         Outcome::NotFound},
        {"end offset 12", concat({header(1, 12), plainEntry("main.zem", "abc")}), "main.zem",
         Outcome::NotFound},
        {"end offset 0", concat({header(1, 0), plainEntry("main.zem", "abc")}), "main.zem",
         Outcome::NotFound},
        {"name differs in case", archiveOf({plainEntry("main.zem", "abc")}), "Main.zem",
         Outcome::NotFound},
        {"key is a prefix of the name", archiveOf({plainEntry("main.zem", "abc")}), "main",
         Outcome::NotFound},
        {"name is a prefix of the key", archiveOf({plainEntry("main", "abc")}), "main.zem",
         Outcome::NotFound},
        {"empty key", archiveOf({plainEntry("main.zem", "abc")}), "", Outcome::NotFound},
        {"key with a NUL after the name", archiveOf({plainEntry("main.zem", "abc")}),
         std::string("main.zem\0x", 10), Outcome::NotFound},
        {"31-byte name", archiveOf({plainEntry(name31, "abc")}), name31, Outcome::Content, "abc"},
        {"32-byte key", archiveOf({plainEntry(name31, "abc")}), name31 + "k", Outcome::NotFound},
        {"name field without NUL", archiveOf({plainEntry(name31 + "k", "abc")}), name31 + "k",
         Outcome::NotFound},
        {"duplicate names: earliest wins",
         archiveOf({plainEntry("dup", "one"), plainEntry("dup", "two")}), "dup", Outcome::Content,
         "one"},
        {"second of two entries", archiveOf({plainEntry("first", "1"), plainEntry("second", "2")}),
         "second", Outcome::Content, "2"},
        {"record at end offset is not visited", concat({header(2, 12 + 49), twoEntries}), "second",
         Outcome::NotFound},
        {"record after end offset is not visited", concat({header(2, 12 + 49 + 1), twoEntries}),
         "second", Outcome::Content, "2"},
        {"record length 0 ends the walk",
         concat({header(2, 200), record("first", 1, 1, 0, 0), std::vector<uint8_t>{'1'},
                 plainEntry("second", "2")}),
         "second", Outcome::NotFound},
        {"record length shorter than a record",
         concat({header(2, 200), record("first", 1, 1, 47, 0), std::vector<uint8_t>{'1'},
                 plainEntry("second", "2")}),
         "second", Outcome::NotFound},
        {"record length that would wrap to the start",
         concat({header(2, 0xFFFFFFFF), record("first", 1, 1, 0xFFFFFFF4, 0),
                 std::vector<uint8_t>{'1'}}),
         "x", Outcome::NotFound},
        {"end offset beyond the file", concat({header(1, 1000), plainEntry("first", "1")}),
         "second", Outcome::NotFound},
        {"record without its stored byte",
         concat({header(2, 1000), plainEntry("first", "1"), record("second", 1, 1, 49, 0)}),
         "second", Outcome::NotFound},
        {"record cut short",
         concat({header(2, 1000), plainEntry("first", "1"),
                 std::vector<uint8_t>{'s', 'e', 'c', 'o', 'n', 'd', 0, 0}}),
         "second", Outcome::NotFound},
        {"stored bytes cut short",
         concat({header(1, 1000), record("main.zem", 10, 10, 58, 0), bytesOf("abc")}), "main.zem",
         Outcome::NotFound},
        {"huge stored length",
         concat({header(1, 1000), record("main.zem", 7, 0xFFFFFFF0, 58, 0), bytesOf("abc")}),
         "main.zem", Outcome::NotFound},
        {"huge packed length",
         concat({header(1, 1000), record("main.zem", 0xFFFFFFF0, 3, 58, 1), bytesOf("abc")}),
         "main.zem", Outcome::NotFound},
        {"plain entry ignores packedSize",
         concat({header(1, 63), record("main.zem", 0xDEADBEEF, 3, 51, 0), bytesOf("abc")}),
         "main.zem", Outcome::Content, "abc"},
        {"plain entry of length 0", archiveOf({plainEntry("empty", "")}), "empty", Outcome::Content,
         ""},
        {"compressed entry", archiveOf({packedEntry("z", stream, 2000)}), "z", Outcome::Content,
         kRepetitive},
        {"compressed entry with room to spare", archiveOf({packedEntry("z", stream, 5000)}), "z",
         Outcome::Content, kRepetitive},
        {"stream longer than size", archiveOf({packedEntry("z", stream, 1999)}), "z",
         Outcome::NoBytes},
        {"match before the start of the output", archiveOf({packedEntry("z", reachesBack, 2000)}),
         "z", Outcome::NoBytes},
        {"stream cut short",
         archiveOf({packedEntry("z", {stream.begin(), stream.end() - 3}, 2000)}), "z",
         Outcome::NoBytes},
        {"stream with trailing bytes",
         archiveOf({packedEntry("z", concat({stream, {1, 2, 3}}), 2000)}), "z", Outcome::NoBytes},
        {"compressed entry of size 0", archiveOf({packedEntry("z", stream, 0)}), "z",
         Outcome::NoBytes},
        {"compressed entry without stored bytes", archiveOf({packedEntry("z", {}, 2000)}), "z",
         Outcome::NoBytes},
        {"plain bytes marked compressed", archiveOf({packedEntry("z", bytesOf("abcdef"), 6)}), "z",
         Outcome::NoBytes},
        {"any non-zero compressed byte",
         archiveOf({concat({record("z", streamSize, 2000, 48 + streamSize, 0x80), stream})}), "z",
         Outcome::Content, kRepetitive},
    };

    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.writeArchive(c.bytes);
        ResourceArchive archive;
        // An entry count of 0 or an end offset of 0 still opens and fails later at the lookup; a
        // wrong magic or a file shorter than 12 bytes is refused here.
        EXPECT_EQ(archive.open("zem.dat"), c.outcome != Outcome::NoOpen);
        EXPECT_EQ(archive.isOpen(), c.outcome != Outcome::NoOpen);

        bool consumed = false;
        std::string content;
        // The callback runs whenever the entry is found, even if expanding it fails; it then gets
        // a null pointer and size 0. That is why being called is tracked apart from the content.
        const bool extracted = extractEntry(c.key, [&](const uint8_t* data, uint32_t size) {
            consumed = true;
            if (c.outcome == Outcome::NoBytes) {
                EXPECT_EQ(data, nullptr);
                EXPECT_EQ(size, 0u);
            }
            if (data) content.assign(reinterpret_cast<const char*>(data), size);
        });
        const bool found = c.outcome == Outcome::NoBytes || c.outcome == Outcome::Content;
        EXPECT_EQ(extracted, found);
        EXPECT_EQ(consumed, found);
        if (c.outcome == Outcome::Content) {
            EXPECT_EQ(content, c.content);
        }
        // readEntry answers a failed expansion with an empty vector, not with a missing value, so
        // its result alone does not tell that case from an entry of length 0.
        const auto copied = readEntry(c.key);
        EXPECT_EQ(copied.has_value(), found);
        if (copied && c.outcome == Outcome::NoBytes) {
            EXPECT_TRUE(copied->empty());
        }
    }
}

TEST(ResourceArchive, MissingArchiveDoesNotOpen) {
    GameFolder folder;
    ResourceArchive archive;
    EXPECT_FALSE(archive.open("zem.dat"));
    EXPECT_FALSE(archive.isOpen());
    ArchiveBlob blob;
    // A lookup on an archive that failed to open answers false, and in the next line the callback
    // reports a failure if it is called at all.
    EXPECT_FALSE(archive.find("main.zem", blob));
    EXPECT_FALSE(extractEntry("main.zem", [](const uint8_t*, uint32_t) { ADD_FAILURE(); }));
    EXPECT_FALSE(readEntry("main.zem").has_value());
}

TEST(ResourceArchive, BlobStates) {
    GameFolder folder;
    folder.writeArchive(
        archiveOf({plainEntry("p", "plain"), packedEntry("z", lzoCompress(kRepetitive), 2000)}));
    ResourceArchive archive;
    ASSERT_TRUE(archive.open("zem.dat"));

    ArchiveBlob blob;
    EXPECT_TRUE(blob.empty());
    EXPECT_FALSE(blob.expand());  // Nothing to expand.
    ASSERT_TRUE(archive.find("z", blob));
    EXPECT_FALSE(blob.empty());
    EXPECT_EQ(blob.data(), nullptr);  // Only the stored bytes so far.

    // A blob that holds an entry is not filled again.
    EXPECT_FALSE(archive.find("p", blob));
    // Still null, so the refused find has not put the plain entry into the blob. The expansion
    // below then yields the content of z, not of p.
    EXPECT_EQ(blob.data(), nullptr);

    ASSERT_TRUE(blob.expand());
    // The pointer is kept to show that a second expand leaves the buffer in place, so pointers
    // taken after the first one stay valid.
    const uint8_t* expanded = blob.data();
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(blob.size(), 2000u);
    EXPECT_TRUE(blob.expand());  // The second call does nothing.
    EXPECT_EQ(blob.data(), expanded);
    EXPECT_EQ(blob.size(), 2000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), kRepetitive);

    // Releasing brings the blob back to its first state, which it needs before find will fill it
    // again.
    blob.release();
    EXPECT_TRUE(blob.empty());
    EXPECT_EQ(blob.size(), 0u);
    ASSERT_TRUE(archive.find("p", blob));  // The archive stays usable for further lookups.
    EXPECT_TRUE(blob.expand());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), "plain");

    archive.close();
    EXPECT_FALSE(archive.isOpen());
    // A fresh blob is needed here: the old one still holds p, and find would refuse it for that
    // reason even on an open archive.
    ArchiveBlob other;
    EXPECT_FALSE(archive.find("p", other));
}
