// The runtime's usage and help texts, as the README shows them.
#pragma once

// The synopsis, for a bad command line.
extern const char* const kZemUsage;
// What each option does and what the exit codes mean: --help prints it after the synopsis.
extern const char* const kZemOptions;
