#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class PhysicalDevice;
class SASPhy;

/// Tells which slot holds a drive, in a time that does not grow with the number of slots. The phys
/// that it is given must outlive it.
class SlotFinder {
public:
    /// Slots are added in the order of their positions.
    void add(const std::vector<SASPhy*>& phys, std::uint32_t position);

    /// The position of the last slot that reports one of the drive's addresses, or MAX_LONG.
    std::uint32_t find(const PhysicalDevice& drive) const;

private:
    std::unordered_map<std::string_view, std::uint32_t> positions_;
};
