// The argument lists of the function table, with the kind of each argument, and how a
// call's arguments fall on them. Plain C++, no Lua.
#pragma once

// A list reads as the reference shows it, each name followed by ":kind" unless it is a
// number: "[index:imageindex,] name:text", "index:sound [, loop:any]", "r, g, b, x1, y1,
// ...". Brackets hold optional arguments: one leading index, or a tail; "..." at the end
// means more arguments of the last one's kind may follow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The numbered tables a slot argument names.
enum class SlotTable { Image, Sound, Music, Grid, Font, GfxFont, File };

struct ArgumentKind {
    enum class Type { Number, Text, Any, Slot } type = Type::Number;
    SlotTable table = SlotTable::Image;  // For a slot.
    bool mustBeUsed = false;             // A slot that must hold something (not only in range).
};

struct ArgumentRow {
    std::string name;
    std::string kindName;  // As written after the ':'; "number" when none was.
    ArgumentKind kind;
    bool optional = false;
};

struct ArgumentList {
    std::vector<ArgumentRow> arguments;
    bool leadingOptional = false;  // The first argument is the optional leading index.
    bool variadic = false;         // More arguments of the last one's kind may follow.
    int required = 0;              // How many are not optional.
};

// The list written in `text`, or nothing when it is malformed or names an unknown kind.
std::optional<ArgumentList> parseArguments(std::string_view text);

// The list as the reference shows it: the kinds left out.
std::string shownArguments(std::string_view text);

// The argument that position `position` (from 1) of a call passing `count` arguments
// stands for, or null beyond the list. A leading index is there unless the call passes
// exactly the required number of arguments, as the creating functions decide.
const ArgumentRow* argumentAt(const ArgumentList& list, int position, int count);
