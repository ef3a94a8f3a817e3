// Script functions of text. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> printFunctions() { return {}; }
