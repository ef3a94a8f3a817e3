// The current text resource of the script host. (Skeleton: empty.)
#pragma once

struct ResourceText {
    void clear() {}
};
