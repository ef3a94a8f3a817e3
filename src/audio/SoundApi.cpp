// Script functions of sounds and music. (Skeleton: none yet.)
#include "script/ScriptFunction.h"

std::span<const ScriptFunction> soundFunctions() { return {}; }
