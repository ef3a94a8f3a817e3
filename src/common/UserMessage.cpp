// The user-message line: formatted once, written to stderr in one call.
#include "common/UserMessage.h"

#include <cstdarg>
#include <cstdio>

void tellUser(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "zem: %s\n", text);
}
