// Whole-frame comparison against a committed PNG: reads both with libpng, names the
// first differing pixel, and writes actual, expected and diff images on a mismatch.
// With ZEM_UPDATE_GOLDEN=1 in the environment the golden file is rewritten instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top first.
};

std::optional<RgbImage> readPng(const std::string& path);
bool writeRgbPng(const std::string& path, const RgbImage& image);

// Empty when `actualPath` matches `goldenPath` (or the golden file was updated on
// request); otherwise what differs. Mismatch images go to `outputPrefix` + ".actual.png",
// ".expected.png" and ".diff.png".
std::string compareWithGolden(const std::string& actualPath, const std::string& goldenPath,
                              const std::string& outputPrefix);
