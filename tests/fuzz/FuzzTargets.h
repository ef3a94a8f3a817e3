// The entry points shared by the libFuzzer harnesses under fuzz/ and the replay test:
// each feeds one input to one parser through its real interface and checks what must
// hold whatever the input. Sanitizers catch the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Each returns the empty text when the input passed its checks, else what went wrong.
std::string fuzzArchive(const uint8_t* data, size_t size);       // zem.dat as a whole
std::string fuzzLzoEntry(const uint8_t* data, size_t size);      // one compressed entry
std::string fuzzIniFile(const uint8_t* data, size_t size);       // a settings file
std::string fuzzEventScript(const uint8_t* data, size_t size);   // an events file
std::string fuzzResourceText(const uint8_t* data, size_t size);  // a text resource
std::string fuzzScriptCalls(const uint8_t* data, size_t size);   // calls of script functions
std::string fuzzImageEntry(const uint8_t* data, size_t size);    // an image entry
std::string fuzzWav(const uint8_t* data, size_t size);           // a WAVE sound, mixed
std::string fuzzMod(const uint8_t* data, size_t size);           // a MOD module, mixed
std::string fuzzTtfFont(const uint8_t* data, size_t size);       // a TrueType face, drawn
std::string fuzzPicture(const uint8_t* data, size_t size);       // a picture for zempack

struct FuzzTarget {
    const char* name;  // The harness fuzz/<name>_fuzz.cpp and the fixture folder.
    std::string (*run)(const uint8_t* data, size_t size);
};

// Every target, by name.
std::span<const FuzzTarget> fuzzTargets();

// For the harnesses: runs the target and aborts with its message when a check failed,
// so that libFuzzer keeps the input as a crash.
int runFuzzTarget(std::string (*run)(const uint8_t*, size_t), const uint8_t* data, size_t size);
