#pragma once

#include <optional>

#include "foundation/LDTree.h"

/// Joins, compares and prints device paths.
class LDPathUtils {
public:
    /// `first` followed by the elements of `second`; its other bytes are those of `first`. Nothing
    /// when the elements don't fit, since a cut path could name another device.
    static std::optional<_LDTree> concat(const _LDTree& first, const _LDTree& second);

    /// Compares all 52 bytes, also those past the count.
    static bool equals(const _LDTree& a, const _LDTree& b) { return a == b; }

    /// Writes the elements in hexadecimal, unpadded and unseparated, as a line of standard error.
    static void printPath(const _LDTree& path);

    /// The same into the `length` bytes of `text`, which it returns. An element is left out when it
    /// would not leave two NULs at the end.
    static char* sPrintPath(const _LDTree& path, char* text, int length);
};
