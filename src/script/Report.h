// The message pairs of the script functions: a plain upper-case line to the debug log
// and a tagged line ("ERR||", "INF||", as each call site spells it) to the script
// host's report channel at a level.
#pragma once

enum ReportLevel {
    kReportError = 0,      // "ERR||" failures.
    kReportMilestone = 2,  // "INF||" script milestones.
    kReportResource = 3,   // "INF||" resource events.
};

// Both texts take the same arguments; the tagged format is the one the compiler checks.
void reportPair(int level, const char* logFormat, const char* taggedFormat, ...)
    __attribute__((format(printf, 3, 4)));

// Only the tagged line, for the events that have no plain twin.
void reportTagged(int level, const char* taggedFormat, ...) __attribute__((format(printf, 2, 3)));
