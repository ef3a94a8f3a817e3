// Memory running out while the log formats a line costs that line only: the frame goes
// on and the process stays alive (it used to abort).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// The address space this process holds now.
size_t addressSpaceNow() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// In the child: a 48 MiB error message is built (Lua needs about twice that), and the
// address space is capped so that copying it for the log cannot be had.
[[noreturn, maybe_unused]] void runUnderPressure() {
    constexpr size_t kMiB = 1024 * 1024;
    TestGame game;
    game.setMain(R"(
        function onmainloop()
            local n = getnumiterations()
            if n == 1 then
                local s = string.rep("x", 1024 * 1024)
                local big = loadstring("local s = ... return " .. string.rep("s..", 47) .. "s")(s)
                addconsole("T:built " .. #big)
                error(big, 0)
            end
            if n == 3 then addconsole("T:alive") end
        end
    )");
    const rlimit cap{addressSpaceNow() + 150 * kMiB, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &cap);
    const RunResult r = game.run(6);
    const bool dropped = r.startingWith("ONGAMELOOP ERROR").empty();
    const bool ok = r.exitCode == 0 && dropped &&
                    outputs(r) == std::vector<std::string>{"T:built 50331648", "T:alive"};
    if (!ok) std::fprintf(stderr, "%s", r.text().substr(0, 2000).c_str());
    std::exit(ok ? 0 : 1);
}

TEST(LogMemoryPressure, ALineThatCannotBeFormattedIsDroppedAndTheGameGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUnderPressure(), testing::ExitedWithCode(0), "");
#endif
}
}  // namespace
