// A few lines of Lua that tiny test games start with: out(...) writes its arguments as
// one log line "R:..." (texts quoted, control and high bytes as \NNN), and probeLines
// gives those lines back without the prefix.
#pragma once

#include <string>
#include <vector>

#include "support/TestGame.h"

inline const std::string kProbeLua = R"lua(
local function show(v)
    if type(v) ~= "string" then return tostring(v) end
    return "'" .. (v:gsub("[%z\1-\31\127-\255]", function(c) return "\\" .. c:byte() end)) .. "'"
end
function out(...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = show((select(i, ...))) end
    addconsole("R:" .. table.concat(parts, " "))
end
)lua";

// The probe lines of a run, as tests compare them.
using Lines = std::vector<std::string>;

inline Lines probeLines(const RunResult& result) {
    Lines lines;
    for (const std::string& line : result.startingWith("R:")) lines.push_back(line.substr(2));
    return lines;
}
