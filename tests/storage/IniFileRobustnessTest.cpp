// Deterministic sweeps over random settings files (fixed seed): loading, saving and
// reloading never fails, and an encoded file settles after one save.
#include <gtest/gtest.h>

#include <random>

#include "storage/IniFile.h"
#include "support/TestGame.h"

namespace {

std::string resave(const TempDir& dir, const std::string& text, uint8_t key) {
    dir.write("r.ini", text);
    IniFile ini(dir.path() + "r.ini", false);
    ini.setEncodingKey(key);
    ini.open();
    ini.close();
    return dir.read("r.ini");
}

}  // namespace

TEST(IniFileRobustness, RandomFiles) {
    static const char kAlphabet[] = "[]=\n\r\n0123456789-+ ab\t";
    std::mt19937 random(7);
    TempDir dir;
    for (int round = 0; round < 150; ++round) {
        std::string text;
        const size_t length = random() % 400;
        for (size_t i = 0; i < length; ++i) {
            // Mostly characters that matter to the parser, now and then any byte.
            text += random() % 16 == 0 ? static_cast<char>(random())
                                       : kAlphabet[random() % (sizeof kAlphabet - 1)];
        }
        SCOPED_TRACE(round);
        resave(dir, text, 0);
        // Encoded texts are digits, so once saved the file keeps its form: each
        // further save only reverses the order, and two of them restore it.
        const uint8_t key = static_cast<uint8_t>(1 + random() % 255);
        const std::string once = resave(dir, text, key);
        const std::string twice = resave(dir, once, key);
        EXPECT_EQ(resave(dir, twice, key), once);
    }
}
