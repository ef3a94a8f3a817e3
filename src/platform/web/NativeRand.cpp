// rand() and srand() as the Linux desktop's C library computes them, so that a game's
// math.random (which Lua takes from rand) gives the same numbers in the browser and on
// Windows as on Linux: an additive feedback generator over 31 words, x[i] = x[i-3] +
// x[i-31], seeded by a multiplicative congruential sequence and run 310 steps before use.
// Defined here, these take the place of the browser's or Windows's C library's own (the
// Windows build links this file into the executable itself, ahead of that library).
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kDegree = 31;
constexpr int kSeparation = 3;

struct NativeRandom {
    int32_t state[kDegree];
    int front = kSeparation;
    int rear = 0;

    explicit NativeRandom(unsigned seed) { reseed(seed); }

    void reseed(unsigned seed) {
        int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
        state[0] = word;
        for (int i = 1; i < kDegree; ++i) {
            // 16807 * word mod (2^31 - 1), without overflow.
            const int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = word;
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < 10 * kDegree; ++i) next();
    }

    int next() {
        const uint32_t sum =
            static_cast<uint32_t>(state[front]) + static_cast<uint32_t>(state[rear]);
        state[front] = static_cast<int32_t>(sum);
        const int result = static_cast<int>(sum >> 1);
        if (++front >= kDegree) {
            front = 0;
            ++rear;
        } else if (++rear >= kDegree) {
            rear = 0;
        }
        return result;
    }
};

NativeRandom& generator() {
    static NativeRandom random(1);
    return random;
}
}  // namespace

extern "C" {
int rand(void) {
    return generator().next();
}

void srand(unsigned seed) {
    generator().reseed(seed);
}
}
