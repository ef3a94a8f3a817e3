// Settings files in a temp folder: load/save round trips (order reversed on each save),
// the line rules for headers and "=", the number and truth readers, and the encoding.
#include "storage/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#include "support/GameFolder.h"

namespace {

// Loads `text` from a file, saves it unchanged and returns what was written.
std::string resave(const TempDir& dir, const std::string& text, uint8_t key = 0) {
    // Each call overwrites s.ini, so a result can be fed straight back in to model a second save.
    dir.write("s.ini", text);
    IniFile ini(dir.path() + "s.ini", false);
    // The key is set before open, the order kept by each test here that uses one.
    ini.setEncodingKey(key);
    ini.open();
    // The result of close is dropped; a failed save would leave the input text in place, and the
    // caller's comparison is what shows it.
    ini.close();
    return dir.read("s.ini");
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(IniFile, SavingReversesOrderAndTwiceRestoresIt) {
    TempDir dir;
    // The sample already has the layout a save produces, a blank line after each section, so the
    // second save can be compared byte for byte.
    const std::string original =
        "[startup]\nfps=30\nwindowswidth=240\n\n[sound]\nstereo=1\nbps=16\n\n";
    const std::string once = resave(dir, original);
    EXPECT_EQ(once, "[sound]\nbps=16\nstereo=1\n\n[startup]\nwindowswidth=240\nfps=30\n\n");
    EXPECT_EQ(resave(dir, once), original);
}

TEST(IniFile, LineRules) {
    // The texts are std::string so that the NUL case can carry bytes past the NUL; its literal is
    // given its length, 17, by hand.
    struct Case {
        const char* what;
        std::string file;
        std::string written;
    };
    // Expected texts follow from three habits. Sections and entries are written last-made first. A
    // repeated key changes its value in place: k, j, k=3 stays k, j in memory and is written j=2,
    // k=3. A header only sets the current name, and the section is made by the next line that is
    // not a header, even a blank or useless one, so "[a]" alone writes nothing while "[a]" plus
    // "just words" writes an empty section. Lines are taken in pieces of at most 1499 characters:
    // "k=" leaves room for 1497 of the 2000 b's, and the rest has no "=".
    const std::vector<Case> cases = {
        {"empty file", "", ""},
        {"header followed by a header", "[a]\n[b]\nx=1\n", "[b]\nx=1\n\n"},
        {"header alone", "[a]\n", ""},
        {"entry before the first header", "x=1\n[a]\ny=2\n", "[a]\ny=2\n\n[]\nx=1\n\n"},
        {"space after the closing bracket", "[a] \nx=1\n", "[]\nx=1\n\n"},
        {"line starting with =", "[a]\n=v\n", "[a]\n\n"},
        {"line without =", "[a]\njust words\n", "[a]\n\n"},
        {"blank lines", "\n\n[a]\n\nk=v\n\n", "[a]\nk=v\n\n[]\n\n"},
        {"second = belongs to the value", "k=v=w\n", "[]\nk=v=w\n\n"},
        {"empty value", "k=\n", "[]\nk=\n\n"},
        {"repeated key keeps its place", "[a]\nk=1\nj=2\nk=3\n", "[a]\nj=2\nk=3\n\n"},
        {"repeated section collects its entries", "[a]\nk=1\n[b]\nm=2\n[a]\nj=3\n",
         "[b]\nm=2\n\n[a]\nj=3\nk=1\n\n"},
        {"name up to the first ]", "[ab]cd]\nk=v\n", "[ab]\nk=v\n\n"},
        {"CR LF line ends", "[a]\r\nk=v\r\n", "[a]\nk=v\n\n"},
        {"last line without line end", "[a]\nk=v", "[a]\nk=v\n\n"},
        {"a NUL ends the line", std::string("[a]\nk=v\0junk\nq=1\n", 17), "[a]\nq=1\nk=v\n\n"},
        {"header of the empty name", "[]\nk=v\n[s]\nb=2\n", "[s]\nb=2\n\n[]\nk=v\n\n"},
        // Three characters without a line end are too short for a header.
        {"last line []x", "[a]\n[]x", "[a]\n\n"},
        {"last line []]", "[a]\n[]]", "[a]\n\n"},
        {"last line [a] without line end", "[b]\n[a]", "[b]\n\n"},
        {"long line in pieces: the rest is a line of its own",
         "[a]\n" + std::string(1499, 'x') + "c=d\n", "[a]\nc=d\n\n"},
        {"long value cut at the piece", "k=" + std::string(2000, 'b') + "\n",
         "[]\nk=" + std::string(1497, 'b') + "\n\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resave(dir, c.file), c.written);
    }
}

TEST(IniFile, EmptyNamedSectionSurvivesTwoSaves) {
    TempDir dir;
    const std::string once = resave(dir, "a=1\n[s]\nb=2\n");
    // The first save spells out the empty name as "[]". If loading did not accept that as a
    // header, a=1 would join section s on the second pass.
    EXPECT_EQ(once, "[s]\nb=2\n\n[]\na=1\n\n");
    EXPECT_EQ(resave(dir, once), "[]\na=1\n\n[s]\nb=2\n\n");
}

TEST(IniFile, KeysAndValuesKeepTheirSpaces) {
    TempDir dir;
    dir.write("s.ini", "[a b]\n key = value \n");
    IniFile ini(dir.path() + "s.ini", false);
    ini.open();
    // Nothing is trimmed and case counts: the lookup must match the bytes between the line start
    // and "=", and the value keeps its spaces as well.
    EXPECT_EQ(ini.getString("a b", " key ", "none", 512), " value ");
    EXPECT_EQ(ini.getString("a b", "key", "none", 512), "none");
    EXPECT_EQ(ini.getString("A B", " key ", "none", 512), "none");
    EXPECT_EQ(ini.getString("a b", " KEY ", "none", 512), "none");
}

TEST(IniFile, GetStringCutsToTheMaximum) {
    TempDir dir;
    // Declared after dir and so destroyed before it: the destructor still saves s.ini, because
    // this test never closes the file.
    IniFile ini(dir.path() + "s.ini", false);
    ini.open();
    ini.setString("s", "k", "abcdef");
    EXPECT_EQ(ini.getString("s", "k", "", 3), "abc");
    EXPECT_EQ(ini.getString("s", "k", "", 6), "abcdef");
    // The limit applies to the default as well as to stored text, and a null default reads as the
    // empty string.
    EXPECT_EQ(ini.getString("s", "absent", "defaults", 4), "defa");
    EXPECT_EQ(ini.getString("s", "absent", nullptr, 4), "");
    EXPECT_EQ(ini.getString("s", "k", "", 0), "");
}

TEST(IniFile, GetNumberAndGetBool) {
    struct Case {
        const char* stored;  // nullptr: no entry.
        long number;         // getNumber with default 77.
        long truth;          // getBool with default 5.
    };
    // The defaults 77 and 5 match no stored value, so a fallback cannot pass for a parsed result.
    // getNumber falls back only when the entry is absent; text without leading digits, even the
    // empty text, gives 0. getBool accepts exactly "0" or "1" and otherwise returns its default,
    // so "01" and "1 " are the number 1 but not a truth value.
    const std::vector<Case> cases = {
        {"3.9", 3, 5},
        {"42", 42, 5},
        {"  42", 42, 5},
        {"-7x", -7, 5},
        {"+5", 5, 5},
        {"abc", 0, 5},
        {"", 0, 5},
        {"1", 1, 1},
        {"0", 0, 0},
        {"-1", -1, 5},
        {"01", 1, 5},
        {"1 ", 1, 5},
        {"10", 10, 5},
        {"true", 0, 5},
        {"yes", 0, 5},
        {"2147483647", INT32_MAX, 5},
        {"2147483648", INT32_MAX, 5},  // Numbers are 32-bit: beyond, they saturate.
        {"-2147483649", INT32_MIN, 5},
        {"99999999999999999999999", INT32_MAX, 5},
        {"-99999999999999999999999", INT32_MIN, 5},
        {nullptr, 77, 5},
    };
    TempDir dir;
    IniFile ini(dir.path() + "s.ini", false);
    ini.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The same entry is overwritten in each round, while "absent" is never set and stays
        // missing throughout.
        if (c.stored) ini.setString("s", "k", c.stored);
        const std::string key = c.stored ? "k" : "absent";
        EXPECT_EQ(ini.getNumber("s", key, 77), c.number);
        EXPECT_EQ(ini.getBool("s", key, 5), c.truth);
    }
    // Only the first 30 characters are read as a number.
    ini.setString("s", "k", std::string(30, '0') + "7");
    // The thirty zeros fill the whole window, so the 7 in place 31 is not seen and the result is
    // 0, not 7.
    EXPECT_EQ(ini.getNumber("s", "k", 77), 0);
    EXPECT_EQ(ini.getNumber("s", "absent", -123456), -123456);
    EXPECT_EQ(ini.getNumber("s", "absent", INT32_MIN), INT32_MIN);
    // Defaults pass through the same 32-bit limits as stored numbers; where long is wider,
    // LONG_MAX comes back as INT32_MAX.
    EXPECT_EQ(ini.getNumber("s", "absent", LONG_MAX), INT32_MAX);
}

TEST(IniFile, WritesAndReadsBack) {
    TempDir dir;
    {
        IniFile ini(dir.path() + "s.ini", false);
        // The inner scope ends the object's life before the file is checked, so the destructor's
        // save is what gets tested.
        ini.open();
        ini.setNumber("nums", "neg", -2);
        ini.setNumber("nums", "big", 1234567890);
        ini.setString("text", "greeting", "hello world");
        ini.setString("text", "greeting", "replaced");
        ini.setString("text", "", "ignored");  // An empty key only makes the section.
        ini.setString("bare", "", "ignored");
        EXPECT_EQ(ini.getNumber("nums", "neg", 0), -2);  // Answered from memory.
        ini.getString("text", "only-read", "x", 10);     // Reading adds nothing.
        ini.getNumber("unread", "n", 3);
        EXPECT_FALSE(dir.exists("s.ini"));
    }  // Destroying an open file writes it.
    // Sections were made in the order nums, text, bare and come out reversed, as do neg and big.
    // The second greeting replaced the first, and the names that were only read do not appear.
    EXPECT_EQ(dir.read("s.ini"),
              "[bare]\n\n[text]\ngreeting=replaced\n\n[nums]\nbig=1234567890\nneg=-2\n\n");

    IniFile again(dir.path() + "s.ini", false);
    again.open();
    EXPECT_TRUE(again.isOpen());
    EXPECT_EQ(again.getNumber("nums", "big", 0), 1234567890);
    EXPECT_EQ(again.getString("text", "greeting", "", 512), "replaced");
    again.close();
    EXPECT_FALSE(again.isOpen());
    // Reading after close is allowed and gives the default.
    EXPECT_EQ(again.getString("text", "greeting", "gone", 512), "gone");  // Content freed at close.
}

TEST(IniFile, MissingFileLoadsEmptyAndIsCreated) {
    const GameFolder folder;
    const TempDir& dir = folder.dir();
    {
        // With true, the bare name is resolved inside the game folder, as the path check shows;
        // the tests that pass false give a full path.
        IniFile ini("zem.ini", true);
        EXPECT_EQ(ini.path(), dir.path() + "zem.ini");
        ini.open();
        EXPECT_EQ(ini.getNumber("startup", "fps", 60), 60);
        ini.close();
    }
    EXPECT_TRUE(dir.exists("zem.ini"));
    // The default of 60 was handed out but not stored, so the created file is empty.
    EXPECT_EQ(dir.read("zem.ini"), "");
}

TEST(IniFile, UnwritablePathIsNotWritten) {
    TempDir dir;
    IniFile ini(dir.path() + "no-such-folder/s.ini", false);
    ini.open();
    ini.setString("s", "k", "v");
    ini.close();
    // Saving must not create the missing parent folder.
    EXPECT_FALSE(dir.exists("no-such-folder"));
}

TEST(IniFile, OverlongPathIsNeverReadOrWritten) {
    TempDir dir;
    // Folders that bring the full path to exactly 254 and to 255 characters.
    std::string folder = dir.path();
    while (folder.size() < 200) folder += "d123456789/";
    // Each step adds 11 characters and stops at 200 or more, so a short temp path ends between 200
    // and 210 and leaves 44 to 55 for the file name. The temp path must be well below 254, since
    // the subtractions below are unsigned.
    std::filesystem::create_directories(folder);
    const std::string fits = folder + std::string(254 - folder.size(), 'f');
    const std::string tooLong = folder + std::string(255 - folder.size(), 'g');
    // Both files get an old value first, so a default read from the longer path means it was
    // refused, not that the file was missing.
    for (const std::string& path : {fits, tooLong}) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[s]\nk=old\n", f);
        std::fclose(f);
    }

    IniFile ok(fits, false);
    ok.open();
    EXPECT_EQ(ok.getString("s", "k", "", 512), "old");
    ok.setString("s", "k", "new");
    ok.close();

    IniFile refused(tooLong, false);
    refused.open();
    EXPECT_EQ(refused.getString("s", "k", "none", 512), "none");
    refused.setString("s", "k", "new");
    refused.close();

    // The zeroed buffer keeps its last byte free, so the text is NUL-terminated; a file that
    // cannot be opened reads as empty.
    const auto contents = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        char text[64] = {};
        if (f) {
            std::fread(text, 1, sizeof text - 1, f);
            std::fclose(f);
        }
        return std::string(text);
    };
    EXPECT_EQ(contents(fits), "[s]\nk=new\n\n");
    EXPECT_EQ(contents(tooLong), "[s]\nk=old\n");
}

TEST(IniFile, PathWithNulIsRefused) {
    TempDir dir;
    // The length 8 keeps the NUL and the text after it. A C file call would stop at the NUL and
    // make a file named "s", which is what the last check looks for.
    IniFile ini(dir.path() + std::string("s\0.zemff", 8), false);
    ini.open();
    ini.setString("s", "k", "v");
    ini.close();
    EXPECT_FALSE(dir.exists("s"));
}

TEST(IniFile, EncodesA300ByteValueWithThePositionMask) {
    // Key 3 masks bytes 0..6 with 6, 12, 24, 48, 96, 192, 128 (384 cut to 8 bits),
    // leaves 7..254 alone, masks 255 with 3 and 256..262 like 0..6 again.
    const std::string maskedA = "071077089113033129193";  // 'A' (65) under the first seven masks.
    // The 300 positions split into 7 masked, 248 plain, one at 255 (65 ^ 3 = 66), 7 masked again
    // and 37 plain. Each byte takes three digits, 900 in all.
    const std::string expected = maskedA + repeat("065", 248) + "066" + maskedA + repeat("065", 37);
    const std::string value(300, 'A');
    EXPECT_EQ(IniFile::encode(value, 3), expected);

    TempDir dir;
    {
        IniFile ini(dir.path() + "e.zemff", false);
        ini.setEncodingKey(3);
        ini.open();
        ini.setString("s", "v", value);
    }
    // "s" (115) ^ 6 = 117, "v" (118) ^ 6 = 112.
    EXPECT_EQ(dir.read("e.zemff"), "[117]\n112=" + expected + "\n\n");

    // The stored line is 4 + 900 = 904 characters, short enough to be read in one piece.
    IniFile same(dir.path() + "e.zemff", false);
    same.setEncodingKey(3);
    same.open();
    EXPECT_EQ(same.getString("s", "v", "", 512), value);
    same.close();
    // With one section holding one entry, the reversal on saving cannot be seen.
    EXPECT_EQ(dir.read("e.zemff"), "[117]\n112=" + expected + "\n\n");  // Saved unchanged.

    // Another key decodes to other texts, not to an error: 117 ^ 10 = 127, 112 ^ 10 = 122.
    IniFile other(dir.path() + "e.zemff", false);
    other.setEncodingKey(5);
    other.open();
    const std::string read = other.getString("\x7f", "z", "absent", 512);
    // Decoding drops bytes that become zero; none do under key 5, so all 300 remain. This must
    // hold before index 255 is read.
    ASSERT_EQ(read.size(), 300u);
    EXPECT_EQ(read[0], static_cast<char>(71 ^ 10));
    EXPECT_EQ(read[7], 'A');
    EXPECT_EQ(read[255], static_cast<char>(66 ^ 5));
    EXPECT_EQ(other.getString("s", "v", "absent", 512), "absent");
}

TEST(IniFile, EncodeAndDecodeTexts) {
    EXPECT_EQ(IniFile::encode("", 9), "");
    EXPECT_EQ(IniFile::encode("ab", 0), "097098");
    EXPECT_EQ(IniFile::encode(std::string(1, '\xff'), 0xFF),
              "001");  // 255 ^ (255 << 1 cut to 254).

    struct Case {
        const char* what;
        std::string text;
        uint8_t key;
        bool ok;
        std::string plain;
    };
    const std::vector<Case> cases = {
        {"empty", "", 7, true, ""},
        {"plain digits", "097098", 0, true, "ab"},
        {"length not a multiple of 3", "0970", 0, false, ""},
        {"letters", "abc", 0, true, ""},  // No digits read as 0: appends nothing.
        {"zero result appends nothing", "002065", 1, true, "E"},  // 2 ^ 2 = 0; 65 ^ 4 = 69.
        {"leading space", " 97", 0, true, "a"},
        {"sign", "-01", 0, true, "\xff"},  // -1 keeps its low 8 bits.
        {"digits then others", "9xy", 0, true, "\t"},
        {"above 255", "353", 0, true, "a"},  // 353 & 0xFF = 97.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preset text tells a failed decode, which leaves the output alone, from a successful
        // one that yields nothing.
        std::string out = "unchanged";
        EXPECT_EQ(IniFile::decode(c.text, c.key, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.plain : std::string("unchanged"));
    }

    // Every non-zero byte value round-trips at masked and unmasked positions.
    std::string all;
    // Zero is left out because decoding never appends it.
    for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
    // The result is three copies, 765 bytes, starting at 0, 255 and 510, so each value shifts by
    // one place against the 256-byte mask cycle.
    all += all + all;
    // 0x80 is the edge case: shifted left and cut to 8 bits it gives 0, so only position 255 is
    // masked.
    for (int key : {1, 0x80, 0xA5, 0xFF}) {
        std::string back;
        ASSERT_TRUE(IniFile::decode(IniFile::encode(all, static_cast<uint8_t>(key)),
                                    static_cast<uint8_t>(key), back));
        EXPECT_EQ(back, all) << key;
    }
}

TEST(IniFile, PlainFileReadWithAKeyGivesDashes) {
    TempDir dir;
    // The name "startup" (7 characters) does not decode, so the section is "-"; "fps"
    // would decode but "30" does not, so the entry becomes "-" = "-".
    // "-" (45) ^ 2 = 47.
    EXPECT_EQ(resave(dir, "[startup]\nfps=30\n", 1), "[047]\n047=047\n\n");
    IniFile ini(dir.path() + "s.ini", false);
    // resave left the encoded form in s.ini, so the plain text is put back; this can follow
    // construction because the file is read at open.
    dir.write("s.ini", "[startup]\nfps=30\n");
    ini.setEncodingKey(1);
    ini.open();
    // In memory the replaced name, key and value are a plain "-"; the 047 form exists only on
    // disk.
    EXPECT_EQ(ini.getString("-", "-", "", 10), "-");
}
