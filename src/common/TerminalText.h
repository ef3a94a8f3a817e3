// Text for the terminal: what a game or a game folder put into a line (its error texts,
// its log lines, names from its files) is shown, never obeyed. Control characters and
// bytes that are not UTF-8 become escapes; valid UTF-8 text passes unchanged.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// `text` as it may reach a terminal: ESC as \033, every other control character (C0, DEL
// and the C1 range) and every byte outside a valid UTF-8 sequence as \xHH (the C1 ones
// byte by byte). A tab stays a tab.
std::string terminalSafe(std::string_view text);

// Writes terminalSafe(text) and a line end to `out`, allocating nothing.
void writeTerminalLine(FILE* out, std::string_view text);
