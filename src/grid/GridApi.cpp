// Script functions of tile grids. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> gridFunctions() { return {}; }
