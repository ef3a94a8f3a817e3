// The argument lists of the function table: lists that cannot mean one thing are
// refused (so a slip in a table row fails the table's test instead of going unchecked),
// and a call's arguments fall on the names the function reads them as.
#include <gtest/gtest.h>

#include "script/ArgumentKinds.h"

namespace {
TEST(ArgumentKinds, MalformedListsAreRefused) {
    const char* const refused[] = {
        "index:imgae",   // No such kind.
        "index:",        // No kind after the colon.
        "a, [b,] c",     // Optional in the middle.
        "[a, b] c",      // Optional before a required one, not a leading index.
        "[a,] b [, c]",  // A leading index and a tail at once.
        "a [, b",        // Unclosed.
        "a], b",         // Closed without opening.
        "..., a",        // Nothing for the dots to repeat; or more after them.
        "a, ..., b",    "a; b",
    };
    for (const char* text : refused) EXPECT_FALSE(parseArguments(text)) << text;
    const char* const accepted[] = {"", "[alpha]", "[index:imageindex,] name:text",
                                    "index:sound [, loop:any]", "r, g, b, x1, y1, ..."};
    for (const char* text : accepted) EXPECT_TRUE(parseArguments(text)) << text;
    EXPECT_EQ(shownArguments("[index:imageindex,] name:text, r, ..."), "[index,] name, r, ...");
}

TEST(ArgumentKinds, CallPositionsFallOnTheNamesTheFunctionReads) {
    struct Case {
        const char* list;
        int count;                       // Arguments the call passes.
        std::vector<const char*> names;  // The name of each position; "" for none.
    };
    const Case cases[] = {
        // The leading index is there unless exactly the others are passed.
        {"[grid:gridindex,] image:image, columns, rows", 3, {"image", "columns", "rows"}},
        {"[grid:gridindex,] image:image, columns, rows", 4, {"grid", "image", "columns", "rows"}},
        {"[grid:gridindex,] image:image, columns, rows", 2, {"grid", "image"}},
        {"index:image, x, y [, left, top]", 6, {"index", "x", "y", "left", "top", ""}},
        {"r, g, b, x1, y1, ...", 7, {"r", "g", "b", "x1", "y1", "y1", "y1"}},
        {"[first, end]", 2, {"first", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " with " + std::to_string(c.count));
        const std::optional<ArgumentList> list = parseArguments(c.list);
        ASSERT_TRUE(list);
        for (int position = 1; position <= c.count; ++position) {
            const ArgumentRow* argument = argumentAt(*list, position, c.count);
            EXPECT_EQ(argument ? argument->name : "", c.names[static_cast<size_t>(position - 1)])
                << position;
        }
    }
    const ArgumentList slot = *parseArguments("[index:imageindex,] name:text, hero:image");
    EXPECT_EQ(slot.arguments[0].kind.type, ArgumentKind::Type::Slot);
    EXPECT_FALSE(slot.arguments[0].kind.mustBeUsed);
    EXPECT_TRUE(slot.arguments[2].kind.mustBeUsed);
    EXPECT_EQ(slot.arguments[1].kind.type, ArgumentKind::Type::Text);
}
}  // namespace
