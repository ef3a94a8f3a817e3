// The sound and music tables of the script host. (Skeleton: empty.)
#pragma once

class SoundSystem;

struct AudioTables {
    // Stops all sounds and musics, then destroys every sound and music in index order.
    void destroyAll(SoundSystem*) {}
};
