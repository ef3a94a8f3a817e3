// A page can neither watch files for changes nor start other programs. The browser's C
// library declares these calls without providing them; here they fail as a system
// without them would, so the watch mode falls back to looking at the files itself and
// a repack reports that the archive tool cannot run.
#include <errno.h>
#include <spawn.h>
#include <sys/inotify.h>

extern "C" {
int inotify_init1(int) {
    errno = ENOSYS;
    return -1;
}

int inotify_add_watch(int, const char*, uint32_t) {
    errno = ENOSYS;
    return -1;
}

int inotify_rm_watch(int, int) {
    errno = ENOSYS;
    return -1;
}

int posix_spawnp(pid_t* __restrict, const char* __restrict, const posix_spawn_file_actions_t*,
                 const posix_spawnattr_t* __restrict, char* const* __restrict,
                 char* const* __restrict) {
    return ENOSYS;
}
}
