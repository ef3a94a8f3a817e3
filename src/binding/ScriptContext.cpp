// The one script context of the process.
#include "binding/ScriptContext.h"

ScriptContext& scriptContext() {
    static ScriptContext context;
    return context;
}
