// The exit-code table.
#include "common/ExitCodes.h"

namespace {
// Keep the rows in rising code order (0, 1, 2, 255), as the header promises; nothing here checks
// it. Adjacent literals join without a separator, so each piece that continues needs its own
// trailing space. The wording has to match the README.
constexpr ExitCodeRow kRows[] = {
    {ExitCode::Played,
     "the run ended and its main script loaded, whatever its callbacks did; also `--help`, "
     "`--version`"},
    {ExitCode::CannotStart,
     "the game could not start: no `zem.dat`, an empty or damaged one, no `main.zem` in it, a "
     "`main.zem` that does not expand or is precompiled (without `--unsafe-lua`), or `main.zem` "
     "failing to compile or to run (also when it was stopped before it returned, or ran out of "
     "memory); or its scripts kept running out of memory. A window stays open showing the "
     "reason until it is closed; a `--headless` run ends right after the frame that found it "
     "out"},
    {ExitCode::BadRequest,
     "a bad command line (unknown option, bad value), a missing game folder or events file, a "
     "bad events file (a folder, a line over 4 KiB, a file over 64 MiB), a screenshot or an "
     "`--audio-out` file that could not be written"},
    {ExitCode::NoScreen,
     "no display (and no `SDL_VIDEODRIVER` asked for), a window that cannot be created, or a "
     "`zem.ini` screen size outside 1 to 4096"},
};
}  // namespace

// The span views a static array, so it stays valid for the whole run, and its length follows the
// number of rows.
std::span<const ExitCodeRow> exitCodeTable() {
    return kRows;
}
