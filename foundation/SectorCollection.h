#pragma once

#include <vector>

#include "foundation/SectorRange.h"

/// Sector ranges in the order in which they were added.
class SectorCollection {
public:
    bool operator==(const SectorCollection&) const = default;

    void addSectorRange(const SectorRange& range) { ranges_.push_back(range); }
    std::uint32_t getSectorRangeCount() const { return ranges_.size(); }

    /// An index past the end gives the empty range.
    SectorRange getSectorRange(std::uint32_t index) const {
        return index < ranges_.size() ? ranges_[index] : SectorRange();
    }

private:
    std::vector<SectorRange> ranges_;
};
