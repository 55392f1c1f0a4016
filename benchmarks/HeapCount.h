#pragma once

#include <cstddef>

/// Counts the bytes that the library takes from malloc(), which its replacement heap serves from.
/// This program stands in front of malloc() and free() for that; blocks of the simulator, of the
/// C library and of this program are not counted.
namespace bench::heap {

/// Counts the blocks that the library takes while it lives, until they are freed. One at a time.
class Count {
public:
    Count();
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;
    ~Count();

    /// Bytes asked for in counted blocks that are not yet freed. malloc() adds its own few to each.
    std::size_t live() const;
    /// The most that were live at any one time.
    std::size_t peak() const;
};

}  // namespace bench::heap
