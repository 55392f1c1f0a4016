/*
 * Converts paths to and from their stored form: a 16-bit count, two zero bytes and room for 48
 * elements.
 */
#include "simulator/Path.h"

namespace sim {
namespace {

constexpr Field kCount = le16(0);
constexpr std::size_t kElements = 4;

}  // namespace

Bytes storePath(const Path& path) {
    Bytes stored;
    put(stored, kCount, path.size());
    putBytes(stored, kElements, path);
    stored.resize(kStoredPathSize);
    return stored;
}

Path loadPath(const Bytes& page, std::size_t offset) {
    const std::size_t count = get(page, kCount.at(offset));
    // A count of 49 already gives the empty path.
    return count > kStoredPathSize - kElements ? Path() : slice(page, offset + kElements, count);
}

Path operator/(Path path, std::uint8_t element) {
    path.push_back(element);
    return path;
}

// {0, 0, 5} becomes {5}; a path of two elements or fewer becomes empty.
Path belowController(const Path& path) {
    return Path(path.begin() + std::min(path.size(), kControllerPath.size()), path.end());
}

}  // namespace sim
