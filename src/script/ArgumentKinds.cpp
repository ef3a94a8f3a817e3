// Reading the table's argument lists: names with their kinds, the optional leading
// index or tail, a variadic end; and which argument a call's position stands for.
#include "script/ArgumentKinds.h"

#include <cctype>

namespace {
using Type = ArgumentKind::Type;

// Turns the text of an argument list into rows with kinds, and maps a call's positions back onto
// those rows. Parsing walks the text once, looking each kind up in a fixed table, then checks
// where the optional arguments stand and counts the required ones. That count and the
// leading-index flag are what the position lookup later uses to decide whether a call passed the
// index.
struct NamedKind {
    const char* name;
    ArgumentKind kind;
};

// "image" must name a loaded image; "imageindex" any image slot, as creating and
// destroying functions take.
constexpr NamedKind kKinds[] = {
    {"number", {Type::Number}},
    {"text", {Type::Text}},
    {"any", {Type::Any}},
    {"image", {Type::Slot, SlotTable::Image, true}},
    {"imageindex", {Type::Slot, SlotTable::Image, false}},
    {"sound", {Type::Slot, SlotTable::Sound, true}},
    {"soundindex", {Type::Slot, SlotTable::Sound, false}},
    {"music", {Type::Slot, SlotTable::Music, true}},
    {"musicindex", {Type::Slot, SlotTable::Music, false}},
    {"grid", {Type::Slot, SlotTable::Grid, true}},
    {"gridindex", {Type::Slot, SlotTable::Grid, false}},
    {"font", {Type::Slot, SlotTable::Font, true}},
    {"fontindex", {Type::Slot, SlotTable::Font, false}},
    {"gfxfont", {Type::Slot, SlotTable::GfxFont, true}},
    {"gfxfontindex", {Type::Slot, SlotTable::GfxFont, false}},
    {"file", {Type::Slot, SlotTable::File, true}},
};

std::optional<ArgumentKind> kindNamed(std::string_view name) {
    for (const NamedKind& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
}  // namespace

std::optional<ArgumentList> parseArguments(std::string_view text) {
    ArgumentList list;
    bool inBrackets = false;
    bool bracketsSeen = false;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == ',') {
            ++at;
        } else if (c == '[') {
            // A second bracket group is refused even after the first has closed, so a list has at
            // most one run of optional arguments.
            if (inBrackets || bracketsSeen) return std::nullopt;
            inBrackets = bracketsSeen = true;
            ++at;
        } else if (c == ']') {
            if (!inBrackets) return std::nullopt;
            inBrackets = false;
            ++at;
        } else if (text.substr(at, 3) == "...") {
            // The dots repeat the last argument's kind, so one must come before them; once they
            // are seen, a further name fails the parse.
            if (list.arguments.empty() || list.variadic) return std::nullopt;
            list.variadic = true;
            at += 3;
        } else if (isWordChar(c)) {
            if (list.variadic) return std::nullopt;
            ArgumentRow argument;
            const size_t start = at;
            while (at < text.size() && isWordChar(text[at])) ++at;
            argument.name = std::string(text.substr(start, at - start));
            argument.kindName = "number";
            if (at < text.size() && text[at] == ':') {
                const size_t kindStart = ++at;
                while (at < text.size() && isWordChar(text[at])) ++at;
                argument.kindName = std::string(text.substr(kindStart, at - kindStart));
            }
            const std::optional<ArgumentKind> kind = kindNamed(argument.kindName);
            if (!kind) return std::nullopt;
            argument.kind = *kind;
            // Brackets may hold several names, and each one read before the closing bracket
            // becomes optional.
            argument.optional = inBrackets;
            list.arguments.push_back(std::move(argument));
        } else {
            return std::nullopt;
        }
    }
    if (inBrackets) return std::nullopt;
    // One optional leading index before required ones, or an optional tail: no other shape.
    const auto& args = list.arguments;
    list.leadingOptional = args.size() >= 2 && args[0].optional && !args[1].optional;
    for (size_t i = list.leadingOptional ? 1 : 0; i < args.size(); ++i) {
        if (args[i].optional && list.leadingOptional) return std::nullopt;
        if (args[i].optional) continue;
        // A required argument may follow an optional one only right after the leading index. "[a,]
        // b" passes with required 1, while "[a, b] c" has no leading index, since b is optional
        // too, and is refused at c.
        if (i > 0 && args[i - 1].optional && !(list.leadingOptional && i == 1)) return std::nullopt;
        ++list.required;
    }
    return list;
}

// Drops each colon and the word characters after it, so "index:sound [, loop:any]" becomes "index
// [, loop]". The text is not checked here.
std::string shownArguments(std::string_view text) {
    std::string shown;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ':') {
            shown += text[at];
            continue;
        }
        while (at + 1 < text.size() && isWordChar(text[at + 1])) ++at;
    }
    return shown;
}

const ArgumentRow* argumentAt(const ArgumentList& list, int position, int count) {
    if (position < 1) return nullptr;
    // With "[index:imageindex,] name:text" required is 1. A call with one argument has no index,
    // so position 1 moves on to name; with two arguments position 1 is the index and position 2
    // the name.
    const bool leadGiven = list.leadingOptional && count != list.required;
    size_t index = static_cast<size_t>(position - 1);
    if (list.leadingOptional && !leadGiven) ++index;
    if (index < list.arguments.size()) return &list.arguments[index];
    // Positions past a variadic list get its last row: in "r, g, b, x1, y1, ..." position 7 stands
    // for y1.
    return list.variadic && !list.arguments.empty() ? &list.arguments.back() : nullptr;
}
