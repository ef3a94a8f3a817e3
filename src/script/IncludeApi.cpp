// The script function include. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> includeFunctions() { return {}; }
