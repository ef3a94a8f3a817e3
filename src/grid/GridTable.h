// The grid table of the script host. (Skeleton: empty.)
#pragma once

struct GridTable {
    void destroyAll() {}
};
