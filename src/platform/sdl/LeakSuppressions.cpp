// What the leak checker of the sanitizer builds leaves unreported: memory a system
// library loses by itself. Starting any part of SDL connects to D-Bus; where a display
// is set but no session bus runs (a virtual display, a remote shell), libdbus's failed
// attempt to launch one drops its read buffer. The sanitizer runtime asks for these;
// the sanitizer build links them into every executable.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A leak left unreported on purpose is not worth a table on stderr, which tests read.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
