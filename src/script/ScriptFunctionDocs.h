// The references generated from the function table (build/zemdoc): docs/api.md for
// people, docs/zem.lua for the Lua language server in a game maker's editor.
#pragma once

#include <string>
#include <string_view>

// docs/api.md.
std::string apiReferenceMarkdown();

// docs/zem.lua: a definitions file with an annotated stub per function and callback.
std::string luaDefinitionsFile();

// The Lua types of a result as the function table writes it ("index or false" gives
// "integer|false"; several values are separated by ", "), or null for a text it does
// not know.
const char* luaReturnTypes(std::string_view result);
