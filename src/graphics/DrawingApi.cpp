// Script functions of graphics. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> drawingFunctions() { return {}; }
