#pragma once

#include <set>

#include "simulator/devices/Device.h"

namespace sim {

class Disk;

/// A SAF-TE processor.
class SafteEnclosure : public Device {
public:
    SafteEnclosure(const DeviceSpec& spec, std::vector<Disk*> slots);

    std::vector<Disk*> slots;  ///< null for an empty one
    // One status byte or reading each.
    Bytes fans{0, 0};
    Bytes powerSupplies{0, 0};
    Bytes temperatures{35};

    /// The three status bytes last written for each slot.
    std::vector<Bytes> lights;
    std::set<int> identifiedSlots;

    Reply execute(const Request& request) override;

private:
    Bytes inquiryData() const override;
    Reply readBuffer(std::uint8_t buffer) const;
    Reply writeBuffer(const Bytes& data);
};

}  // namespace sim
