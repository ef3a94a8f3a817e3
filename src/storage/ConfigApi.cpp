// Script functions of storage. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> configFunctions() { return {}; }
