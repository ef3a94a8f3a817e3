// The cache of turned keyed pictures: per image and turn, the picture and a copy of the
// pixels it was made from, least recently used first out once over the byte budget.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "raster/RasterRotation.h"

namespace raster::detail {
namespace {

// Room for every whole-degree turn of a few dozen 32 x 32 sprites.
constexpr size_t kBudgetBytes = size_t{8} << 20;
// Larger images are turned directly: comparing and keeping them costs too much.
constexpr int64_t kMaxPixels = 128 * 128;

struct Key {
    const Surface* image;
    int64_t c, s;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        const uint64_t h = reinterpret_cast<uintptr_t>(k.image) * 0x9E3779B97F4A7C15ull ^
                           static_cast<uint64_t>(k.c * 4099 + k.s);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

struct Entry {
    Key key;
    int width = 0, height = 0;
    int32_t colourKey = -1;
    std::vector<uint16_t> pixels;  // The image's rows, without padding.
    std::unique_ptr<Surface> picture;

    size_t bytes() const { return pixels.size() * 2 + picture->byteSize(); }

    bool madeFrom(const Surface& image) const {
        if (image.width != width || image.height != height || image.colourKey != colourKey)
            return false;
        const size_t rowBytes = static_cast<size_t>(width) * 2;
        for (int y = 0; y < height; ++y) {
            if (std::memcmp(image.row(y), pixels.data() + static_cast<size_t>(y) * width, rowBytes))
                return false;
        }
        return true;
    }

    // Copies the image and turns it into the picture, which keeps its size when only
    // the pixels changed.
    bool make(const Surface& image, const Rotation& rotation) {
        width = image.width;
        height = image.height;
        colourKey = image.colourKey;
        pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            std::memcpy(pixels.data() + static_cast<size_t>(y) * width, image.row(y),
                        static_cast<size_t>(width) * 2);
        }
        const int side = static_cast<int>(2 * rotation.radius);
        if (!picture || picture->width != side) picture = Surface::create(side, side);
        if (!picture) return false;
        picture->colourKey = colourKey;
        const uint16_t blank = static_cast<uint16_t>(colourKey);
        for (int y = 0; y < side; ++y) std::fill(picture->row(y), picture->row(y) + side, blank);
        // Every sample is copied as it is, key-coloured ones included.
        const Rotated job = rotatedJob(rotation, image, picture->row(0), picture->stride / 2,
                                       -rotation.radius, -rotation.radius, side, side);
        runRotated(job, -1, 255, image);
        return true;
    }
};

class Cache {
  public:
    const Surface* picture(const Surface& image, const Rotation& rotation) {
        const Key key{&image, rotation.c, rotation.s};
        auto found = index_.find(key);
        if (found != index_.end()) {
            auto entry = found->second;
            entries_.splice(entries_.begin(), entries_, entry);
            if (entry->madeFrom(image)) return entry->picture.get();
            bytes_ -= entry->bytes();
            if (!entry->make(image, rotation)) {
                drop(entry);
                return nullptr;
            }
            bytes_ += entry->bytes();
            trim();
            return entry->picture.get();
        }
        entries_.emplace_front();
        auto entry = entries_.begin();
        entry->key = key;
        if (!entry->make(image, rotation)) {
            entries_.erase(entry);
            return nullptr;
        }
        index_.emplace(key, entry);
        bytes_ += entry->bytes();
        trim();
        return entry->picture.get();
    }

    void clear() {
        index_.clear();
        entries_.clear();
        bytes_ = 0;
    }

  private:
    using Entries = std::list<Entry>;

    void drop(Entries::iterator entry) {
        index_.erase(entry->key);
        entries_.erase(entry);
    }

    // The newest picture always stays, whatever its size.
    void trim() {
        while (bytes_ > kBudgetBytes && entries_.size() > 1) {
            auto last = std::prev(entries_.end());
            bytes_ -= last->bytes();
            drop(last);
        }
    }

    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
    size_t bytes_ = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

bool keeping = true;

}  // namespace

const Surface* rotatedPicture(const Surface& image, const Rotation& rotation) {
    if (!keeping) return nullptr;
    if (image.colourKey < 0 || image.colourKey > 0xFFFF) return nullptr;
    if (int64_t{image.width} * image.height > kMaxPixels) return nullptr;
    return cache().picture(image, rotation);
}

void clearRotatedPictures() {
    cache().clear();
}

void keepRotatedPictures(bool keep) {
    keeping = keep;
    if (!keep) cache().clear();
}

bool keepsRotatedPictures() {
    return keeping;
}

}  // namespace raster::detail
