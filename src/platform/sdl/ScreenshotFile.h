// Screenshots taken at the window: the shown frame written as a PNG named by the local
// date and time into a screenshots folder, which is created when missing.
#pragma once

#include <ctime>
#include <string>

struct Surface;

// The file name for a screenshot taken at `when`: "YYYY-MM-DD-HHMMSS.png", or with "-N"
// before the extension for the N-th one within the same second.
std::string screenshotName(std::time_t when, int sameSecond);

// Writes `frame` into `folder` (ending with '/') under the next free name for the
// current time and returns the path written; empty when the folder or file fails.
std::string saveScreenshot(const std::string& folder, const Surface& frame);
