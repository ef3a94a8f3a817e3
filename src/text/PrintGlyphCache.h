// The glyph cache of the built-in font, one record per text colour. (Skeleton: empty.)
#pragma once

class PrintGlyphCache {};
