// The bundled demo game put into a TestGame, packed as scripts/play packs it, with its
// own zem.ini (optionally with `iniChange` applied: "key=value" lines replaced).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/TestGame.h"
#include "zempack/PackInputs.h"

inline void addDemoGame(TestGame& game,
                        const std::vector<std::pair<std::string, std::string>>& iniChanges = {}) {
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(ZEM_SOURCE_DIR) / "examples" / "demo";
    std::vector<ArchiveInput> entries;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(collectGameEntries(demo.string(), PackOptions{}, entries, error, &warnings))
        << error;
    EXPECT_EQ(warnings, std::vector<std::string>{});
    for (const auto& e : entries) game.addEntry(e.name, e.content, e.compress);
    std::ifstream file(demo / "zem.ini", std::ios::binary);
    std::string ini(std::istreambuf_iterator<char>(file), {});
    for (const auto& [from, to] : iniChanges) {
        const size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at, from.size(), to);
    }
    game.setIni(ini);
}
