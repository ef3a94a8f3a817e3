// The reference text of every script function, in registration order: what
// docs/api.md is generated from (build/zemdoc), checked against the function table.
#pragma once

#include <span>
#include <string>

struct ScriptFunctionDoc {
    const char* group;
    const char* name;
    const char* arguments;
    const char* result;
    const char* summary;
};

std::span<const ScriptFunctionDoc> scriptFunctionDocs();

// docs/api.md as generated from the docs above.
std::string apiReferenceMarkdown();
