// The order of the folders under src/, from the ground up, and the check of one file's
// includes against it: a file may include its own folder and the layers below its own,
// never a sibling in its layer nor anything above.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The layers from the ground up, each a list of sibling folders (paths below src/).
const std::vector<std::vector<std::string_view>>& folderLayers();

// The folder a path below src/ belongs to: its first folder, or its first two under
// platform/ ("platform/sdl"). Empty for a path with no folder.
std::string folderOf(std::string_view path);

// One line per quoted include of `text` that goes against the order, each naming the
// file (as "src/" + `file`, `file` a path below src/) and the line. A file whose folder is
// in no layer gets one line saying so.
std::vector<std::string> includeViolations(std::string_view file, std::string_view text);
