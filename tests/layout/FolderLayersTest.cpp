// The folders under src/ keep their order: every quoted include of every file is checked
// against the layer table, and the check itself names planted includes that break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "layout/FolderLayers.h"

namespace fs = std::filesystem;

namespace {
const fs::path kSources = fs::path(ZEM_SOURCE_DIR) / "src";

// Every folder under src/ that holds a file, as folderOf names it.
std::set<std::string> foldersWithFiles() {
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(kSources))
        if (entry.is_regular_file())
            folders.insert(folderOf(entry.path().lexically_relative(kSources).generic_string()));
    return folders;
}

TEST(FolderLayers, EveryIncludeUnderSrcKeepsTheOrder) {
    std::vector<std::string> violations;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string file = entry.path().lexically_relative(kSources).generic_string();
        for (std::string& line : includeViolations(file, text.str()))
            violations.push_back(std::move(line));
    }
    std::string report;
    for (const std::string& line : violations) report += line + "\n";
    EXPECT_TRUE(violations.empty()) << report;
}

// A folder in the table that is gone would hide nothing, but a table that no longer
// matches the tree says the wrong thing to whoever reads it.
TEST(FolderLayers, TheTableNamesExactlyTheFoldersThere) {
    std::set<std::string> listed;
    for (const auto& layer : folderLayers())
        for (std::string_view folder : layer) listed.insert(std::string(folder));
    EXPECT_EQ(foldersWithFiles(), listed);
}

TEST(FolderLayers, NamesEachIncludeAgainstTheOrder) {
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Down the order, and within a folder: allowed.
        {"text/A.cpp", "#include \"text/B.h\"\n#include \"raster/Surface.h\"\n", {}},
        {"graphics/A.h", "#include \"storage/ResourceArchive.h\"\n", {}},
        {"app/A.cpp", "#include \"platform/sdl/SdlWindow.h\"\n#include \"game/Game.h\"\n", {}},
        {"platform/web/A.cpp", "#include \"platform/web/B.h\"\n", {}},
        // Up the order, on the line it stands on.
        {"raster/A.cpp",
         "// raster\n\n#include \"raster/B.h\"\n#include \"text/PrintGlyphCache.h\"\n",
         {"src/raster/A.cpp:4: includes \"text/PrintGlyphCache.h\": raster may include only "
          "its own folder and common"}},
        {"game/A.h",
         "  #  include \"app/CommandLine.h\"  // spaced\n",
         {"src/game/A.h:1: includes \"app/CommandLine.h\": game may include only its own folder "
          "and common, raster, binding, storage, graphics, audio, text, grid, input, script"}},
        {"common/A.cpp",
         "#include \"storage/DataFolder.h\"\n",
         {"src/common/A.cpp:1: includes \"storage/DataFolder.h\": common may include only its "
          "own folder and nothing else"}},
        // Siblings of one layer.
        {"graphics/A.cpp",
         "#include \"audio/Mixer.h\"\n",
         {"src/graphics/A.cpp:1: includes \"audio/Mixer.h\": graphics may include only its own "
          "folder and common, raster, binding, storage"}},
        {"platform/web/A.cpp",
         "#include \"platform/sdl/KeyTable.h\"\n",
         {"src/platform/web/A.cpp:1: includes \"platform/sdl/KeyTable.h\": platform/web may "
          "include only its own folder and common, raster, binding, storage, graphics, audio, "
          "text, grid, input, script, game, platform/posix, platform/windows"}},
        // Fonts and grids draw with the images below them; images know neither.
        {"text/A.cpp", "#include \"graphics/Images.h\"\n", {}},
        {"graphics/A.cpp",
         "#include \"grid/GameGrid.h\"\n",
         {"src/graphics/A.cpp:1: includes \"grid/GameGrid.h\": graphics may include only its own "
          "folder and common, raster, binding, storage"}},
        // The script host, from a subsystem, a .cpp file or not.
        {"audio/SoundApi.cpp",
         "#include \"script/ScriptHost.h\"\n",
         {"src/audio/SoundApi.cpp:1: includes \"script/ScriptHost.h\": audio may include only "
          "its own folder and common, raster, binding, storage, graphics"}},
        {"storage/ConfigApi.cpp",
         "#include \"script/ScriptHost.h\"\n",
         {"src/storage/ConfigApi.cpp:1: includes \"script/ScriptHost.h\": storage may include "
          "only its own folder and common, raster, binding"}},
        {"binding/A.cpp",
         "#include \"script/ScriptHost.h\"\n",
         {"src/binding/A.cpp:1: includes \"script/ScriptHost.h\": binding may include only its "
          "own folder and common, raster"}},
        // Includes and files outside every layer.
        {"grid/A.cpp",
         "#include \"Local.h\"\n#include \"tools/zempack/X.h\"\n#include <SDL.h>\n",
         {"src/grid/A.cpp:1: includes \"Local.h\": it names no folder of a layer",
          "src/grid/A.cpp:2: includes \"tools/zempack/X.h\": it names no folder of a layer"}},
        {"framework/A.cpp",
         "#include \"common/Clock.h\"\n",
         {"src/framework/A.cpp: its folder (framework) is in no layer"}},
        {"Loose.cpp", "", {"src/Loose.cpp: its folder (none) is in no layer"}},
        {"platform/A.cpp", "", {"src/platform/A.cpp: its folder (none) is in no layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(includeViolations(c.file, c.text), c.expected);
    }
}
}  // namespace
