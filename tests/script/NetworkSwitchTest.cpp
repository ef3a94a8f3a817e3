// --no-network: the socket and MIME libraries keep their names but every function only
// answers nil and a message (told once to the person running the game), and the real
// cores stay out of reach; without the switch they work as always.
#include <gtest/gtest.h>

#include <string>

#include "support/Program.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"

namespace {
struct Call {
    const char* lua;  // Writes one probe line.
    const char* off;  // That line under --no-network.
    const char* on;   // And without it.
};

const Call kCalls[] = {
    {"out(type((socket.tcp())))", "'nil'", "'userdata'"},
    {"out(socket.tcp())", "nil 'socket.tcp is switched off (zem --no-network)'", nullptr},
    {"out(socket.connect('127.0.0.1', 9))",
     "nil 'socket.connect is switched off (zem --no-network)'", nullptr},
    {"out(socket.dns.toip('127.0.0.1'))",
     "nil 'socket.dns.toip is switched off (zem --no-network)'", nullptr},
    {"out(mime.b64('x'))", "nil 'mime.b64 is switched off (zem --no-network)'", "'eA==' nil"},
    {"out(type(socket._VERSION), type(mime._VERSION))", "'string' 'string'", "'string' 'string'"},
    // The real core cannot be loaded in its place.
    {"out((pcall(require, 'socket.core')))", "false", "false"},
};

TEST(NetworkSwitch, NoNetworkLeavesOnlyRefusals) {
    std::string main = kProbeLua;
    for (const Call& call : kCalls) main += std::string(call.lua) + "\n";
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat",
                             {{"main.zem", bytesOf(main + "function onmainloop() end\n"), false}},
                             error));
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "--no-network" : "network");
        std::vector<std::string> args = {"--headless", "--frames", "2", "--log", dir.path()};
        if (off) args.insert(args.begin(), "--no-network");
        const ProgramResult r = runProgram("zem", args);
        EXPECT_EQ(r.exitCode, 0);
        const std::vector<std::string> lines = consoleProbeLines(r.errLines());
        ASSERT_EQ(lines.size(), std::size(kCalls)) << r.err;
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(kCalls[i].lua);
            const char* expected = off ? kCalls[i].off : kCalls[i].on;
            if (expected) {
                EXPECT_EQ(lines[i], expected);
            }
        }
        std::vector<std::string> told;
        for (const std::string& line : r.errLines())
            if (line.rfind("zem: ", 0) == 0) told.push_back(line);
        const std::vector<std::string> refused = {
            "zem: the game called socket.tcp, which --no-network switches off",
            "zem: the game called socket.connect, which --no-network switches off",
            "zem: the game called socket.dns.toip, which --no-network switches off",
            "zem: the game called mime.b64, which --no-network switches off",
            "zem: that error happened 1 more time: the game called socket.tcp, which "
            "--no-network switches off"};
        EXPECT_EQ(told, off ? refused : std::vector<std::string>{});
    }
}
}  // namespace
