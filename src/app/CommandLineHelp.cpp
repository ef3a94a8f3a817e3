// The texts of `zem --help`; the README's option list says the same.
#include "app/CommandLineHelp.h"

// Holds the two fixed texts that runZem prints: the synopsis alone on stderr after a bad command
// line, and both in a row on stdout for --help. Nothing ties them to parseCommandLine, so an
// option added or changed there has to be edited by hand in the synopsis and in the list. The
// extern declarations in the header matter, because a const at namespace scope is otherwise
// private to its own source file.
const char* const kZemUsage =
    "usage: zem [--headless] [--frames N] [--events FILE] [--log[=trace]]\n"
    "           [--screenshot FILE.png] [--audio-out FILE.wav] [--record FILE]\n"
    "           [--watch SRC_DIR] [--scale N] [--fullscreen]\n"
    "           [--screenshot-key printscreen|f12] [--unsafe-lua] [GAME_DIR]\n"
    "       zem --help | --version\n";

// Begins with an empty line because it is printed straight after the synopsis, which ends in a
// newline. The exit codes at the end follow runZem and runGame, so a changed return value there
// needs a change here too.
const char* const kZemOptions =
    "\n"
    "Plays the game in GAME_DIR (zem.dat, zem.ini, userdata/; default: the folder of\n"
    "the executable). When GAME_DIR cannot be written, zem.ini, userdata/ and\n"
    "screenshots/ go to $XDG_DATA_HOME/zem/GAME (default ~/.local/share/zem/GAME).\n"
    "\n"
    "  --headless            no window or sound device, with its own clock\n"
    "  --frames N            end the run after N frames, as closing the window does\n"
    "  --events FILE         input lines FRAME KIND ARGS, KIND one of stylusdown X Y,\n"
    "                        stylusmove X Y, stylusup X Y, keydown CODE, keyup CODE, close\n"
    "  --log                 print the game's log on stderr: each line once, with its kind\n"
    "  --log=trace           the same with the chatty trace lines\n"
    "  --screenshot FILE.png write the last shown picture at the end\n"
    "  --audio-out FILE.wav  write everything the game played\n"
    "  --record FILE         write every input the game is given as an events file\n"
    "  --watch SRC_DIR       repack SRC_DIR into GAME_DIR (default: SRC_DIR) and restart\n"
    "                        the game whenever a file in it changes\n"
    "  --scale N             open the window at N times the screen size\n"
    "  --fullscreen          start fullscreen (Alt+Enter switches)\n"
    "  --screenshot-key f12  F12 saves screenshots too (PrintScreen always does)\n"
    "  --unsafe-lua          give the game Lua's unrestricted library (native code,\n"
    "                        files anywhere); only for games you trust\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit code: 0 after a run whose main script loaded, 1 when the game could not start,\n"
    "2 for a bad command line or a file that cannot be read or written, 255 when there\n"
    "is no display, the window cannot be made, or zem.ini asks for an impossible screen.\n";
