// Why main.zem could not be extracted, in the words told to the person running the game.
#pragma once

#include <string>

// Looks at zem.dat in the executable directory again to say what is wrong with it.
std::string whyMainScriptIsMissing();
