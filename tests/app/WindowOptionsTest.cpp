// The window's options on the command line: --present takes software or gpu and nothing
// else, --vsync stands alone, both default off (the default way of presenting).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

TEST(WindowOptions, PresentAndVsync) {
    struct Case {
        std::vector<std::string> args;
        bool parses;
        PresentPath present;
        bool vsync;
        std::string error;
    };
    const Case cases[] = {
        {{"game"}, true, PresentPath::kAuto, false, ""},
        {{"--present", "software", "game"}, true, PresentPath::kSoftware, false, ""},
        {{"--present", "gpu", "--vsync"}, true, PresentPath::kGpu, true, ""},
        {{"--vsync"}, true, PresentPath::kAuto, true, ""},
        {{"--present", "cpu"},
         false,
         PresentPath::kAuto,
         false,
         "--present needs software or gpu, not 'cpu'"},
        {{"--present"}, false, PresentPath::kAuto, false, "--present needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CommandLine cl;
        std::string error;
        ASSERT_EQ(parseCommandLine(c.args, cl, error), c.parses);
        EXPECT_EQ(error, c.error);
        if (!c.parses) continue;
        EXPECT_EQ(cl.present, c.present);
        EXPECT_EQ(cl.vsync, c.vsync);
    }
}
