// The checks of the start-up settings: which values are numbers, whole or in part, and
// which are flags; the lines that say what a bad value became.
#include "game/SettingsReader.h"

#include <cctype>

#include "common/UserMessage.h"
#include "storage/IniFile.h"

namespace {
// How much of a value the number reader looks at.
constexpr size_t kNumberLength = 30;

enum class NumberShape { Whole, Partial, None };

// A number is leading white space, a sign and digits; white space may follow it.
NumberShape shapeOf(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == digits) return NumberShape::None;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at == text.size() ? NumberShape::Whole : NumberShape::Partial;
}
}  // namespace

long SettingsReader::number(const char* section, const char* key, long defaultValue) const {
    if (!ini_.has(section, key)) return defaultValue;
    const std::string text = ini_.getString(section, key, "", kNumberLength);
    switch (shapeOf(text)) {
        case NumberShape::Whole:
            return ini_.getNumber(section, key, defaultValue);
        case NumberShape::Partial: {
            const long read = ini_.getNumber(section, key, defaultValue);
            warnUser("zem.ini [%s] %s=%s: not a whole number; %ld is used", section, key,
                     text.c_str(), read);
            return read;
        }
        case NumberShape::None:
            break;
    }
    warnUser("zem.ini [%s] %s=%s: not a number; the default %ld is used", section, key,
             text.c_str(), defaultValue);
    return defaultValue;
}

bool SettingsReader::flag(const char* section, const char* key, bool defaultValue) const {
    if (!ini_.has(section, key)) return defaultValue;
    const long value = ini_.getBool(section, key, -1);
    if (value == 0 || value == 1) return value == 1;
    warnUser("zem.ini [%s] %s=%s: neither 0 nor 1; the default %d is used", section, key,
             ini_.getString(section, key, "", kNumberLength).c_str(), defaultValue ? 1 : 0);
    return defaultValue;
}

std::string SettingsReader::text(const char* section, const char* key, const char* defaultValue,
                                 size_t maxLength) const {
    return ini_.getString(section, key, defaultValue, maxLength);
}
