// The archive's index of names: lookups that follow the file when it is replaced or
// rewritten in place between two of them, the first record of a name winning however
// the index was built, and names past the most the index holds still found.
#include "storage/ArchiveIndex.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "storage/ArchiveBytes.h"
#include "storage/ResourceArchive.h"
#include "support/GameFolder.h"

using namespace archive_bytes;

namespace {
std::string lookedUp(const std::string& name) {
    const auto entry = readEntry(name);
    return entry ? text(*entry) : "(none)";
}
}  // namespace

TEST(ArchiveIndex, LookupsFollowTheArchiveWhenItChanges) {
    struct Case {
        const char* what;
        std::vector<uint8_t> before, after;
        bool inPlace;  // Rewritten in the same file, else a new file renamed over it.
        const char* key;
        const char* expected;  // After the change.
    };
    const std::vector<Case> cases = {
        {"same size, new bytes, in place", archiveOf({plainEntry("a", "abc")}),
         archiveOf({plainEntry("a", "xyz")}), true, "a", "xyz"},
        {"same size, new bytes, renamed over", archiveOf({plainEntry("a", "abc")}),
         archiveOf({plainEntry("a", "xyz")}), false, "a", "xyz"},
        {"duplicates swapped", archiveOf({plainEntry("d", "one"), plainEntry("d", "two")}),
         archiveOf({plainEntry("d", "two"), plainEntry("d", "one")}), true, "d", "two"},
        {"entry moved later", archiveOf({plainEntry("a", "1"), plainEntry("b", "2")}),
         archiveOf({plainEntry("b", "2"), plainEntry("a", "1")}), false, "b", "2"},
        {"chain broken before the entry", archiveOf({plainEntry("a", "1"), plainEntry("b", "2")}),
         concat({header(2, 12 + 49 + 49), record("a", 1, 1, 0, 0), {'1'}, plainEntry("b", "2")}),
         false, "b", "(none)"},
        {"entry added", archiveOf({plainEntry("a", "1")}),
         archiveOf({plainEntry("a", "1"), plainEntry("new", "n")}), false, "new", "n"},
        {"archive damaged",
         archiveOf({plainEntry("a", "1")}),
         {'n', 'o', 'p', 'e'},
         true,
         "a",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.writeArchive(c.before);
        // Every name of the old archive is looked up, so its whole index is in use.
        lookedUp(c.key);
        lookedUp("a");
        if (c.inPlace) {
            folder.writeArchive(c.after);
        } else {
            folder.dir().write("zem.dat.new", text(c.after));
            ASSERT_EQ(std::rename((folder.dir().path() + "zem.dat.new").c_str(),
                                  (folder.dir().path() + "zem.dat").c_str()),
                      0);
        }
        EXPECT_EQ(lookedUp(c.key), c.expected);
    }
}

TEST(ArchiveIndex, NamesPastTheIndexedOnesAreFoundWithTheFirstMatchRule) {
    // More distinct names than the index keeps, then a second copy of an early name and
    // names seen only after the limit.
    const size_t count = ArchiveIndex::kMaxNames + 2;
    std::vector<uint8_t> records;
    records.reserve((count + 3) * 50);
    char name[16];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "n%zu", i);
        const std::vector<uint8_t> entry = plainEntry(name, "e");
        records.insert(records.end(), entry.begin(), entry.end());
    }
    for (const auto& entry :
         {plainEntry("n0", "late copy"), plainEntry("last", "L"), plainEntry("last", "second")}) {
        records.insert(records.end(), entry.begin(), entry.end());
    }
    const auto end = static_cast<uint32_t>(12 + records.size());
    GameFolder folder;
    folder.writeArchive(concat({header(static_cast<uint32_t>(count + 3), end), records}));

    const std::vector<std::pair<std::string, std::string>> lookups = {
        {"n0", "e"},          {"last", "L"}, {std::string("n") + std::to_string(count - 1), "e"},
        {"absent", "(none)"}, {"last", "L"},  // Again, now that the index is built.
    };
    for (const auto& [key, expected] : lookups) {
        SCOPED_TRACE(key);
        EXPECT_EQ(lookedUp(key), expected);
    }
}
