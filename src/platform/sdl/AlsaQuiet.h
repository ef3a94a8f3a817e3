// Keeps the system's ALSA library from printing its own complaints on stderr (eight
// lines when there is no sound card), which say nothing the runtime's one
// "zem: no sound" line does not.
#pragma once

// Installs a handler that drops ALSA's error messages, before SDL's audio can load
// the library and talk to it. Does nothing where the library is not installed. Safe to
// call more than once.
void quietAlsaErrors();
