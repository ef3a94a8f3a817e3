// The message pairs of the script functions: a plain upper-case line to the debug log
// and a tagged line ("ERR||", "INF||", as each call site spells it) to the script
// host's report channel at a level. The level gives the line its kind in the console:
// level 0 is an error, the others are info.
#pragma once

#include <cstdarg>

// A plain line for the log and its tagged twin, both taking the same arguments, e.g.
// the growth pair of a table, "REALLOCATE SURFACES FROM %d TO %d".
struct MessagePair {
    const char* log;
    const char* tagged;
};

enum ReportLevel {
    kReportError = 0,      // "ERR||" failures.
    kReportMilestone = 2,  // "INF||" script milestones.
    kReportResource = 3,   // "INF||" resource events.
};

// Both texts take the same arguments; the tagged format is the one the compiler checks.
void reportPair(int level, const char* logFormat, const char* taggedFormat, ...)
    __attribute__((format(printf, 3, 4)));

// A resource-event pair that only the console's trace level shows (table growth and
// other chatty bookkeeping); the texts reach the log exactly as other pairs do.
void reportTracePair(const char* logFormat, const char* taggedFormat, ...)
    __attribute__((format(printf, 2, 3)));

// Only the tagged line, for the events that have no plain twin.
void reportTagged(int level, const char* taggedFormat, ...) __attribute__((format(printf, 2, 3)));
void reportTaggedV(int level, const char* taggedFormat, va_list args);
