// A page has no source folder to watch or repack (the game comes packed from beside the
// page), so the watch mode's two pieces answer that they cannot.
#include "app/GameRepack.h"
#include "app/SourceWatcher.h"

SourceWatcher::~SourceWatcher() = default;

bool SourceWatcher::start(const std::string&) {
    return false;
}

bool SourceWatcher::changed() {
    return false;
}

bool repackGame(const std::string&, const std::string&, std::string& error) {
    error = "a web page cannot repack its game";
    return false;
}
