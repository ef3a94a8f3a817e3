// A few lines of Lua that tiny test games start with: out(...) writes its arguments as
// one log line "T:..." (texts quoted, control and high bytes as \NNN), and probeLines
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
    addconsole("T:" .. table.concat(parts, " "))
end
)lua";

// The probe lines of a run, as tests compare them.
using Lines = std::vector<std::string>;

inline Lines probeLines(const RunResult& result) {
    Lines lines;
    for (const std::string& line : result.startingWith("T:")) lines.push_back(line.substr(2));
    return lines;
}

// The same from the console a `--log` run writes to stderr, where each probe line reads
// "info: T:...".
inline Lines consoleProbeLines(const std::vector<std::string>& consoleLines) {
    static const std::string kPrefix = "info: T:";
    Lines lines;
    for (const std::string& line : consoleLines)
        if (line.rfind(kPrefix, 0) == 0) lines.push_back(line.substr(kPrefix.size()));
    return lines;
}
