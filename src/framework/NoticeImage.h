// A notice for the person at the window (a failed repack, say), drawn in the built-in
// font as a banner the window lays over the picture. The game's back buffer is never
// touched, so the game sees nothing of it.
#pragma once

#include <memory>
#include <string>

#include "framework/Surface.h"

// White capitals on dark red, wrapped to lines of at most `width` pixels; characters
// the font lacks are shown as '?'. Null for an empty text or a width below 16.
std::unique_ptr<Surface> drawNotice(const std::string& text, int width);
