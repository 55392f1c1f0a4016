#include "velk/enclosure/EnclosureSearch.h"

VelkHardDrive* DriveFinder::find(const PhysicalDevice& enclosure, std::uint32_t deviceID) {
    if (channel_ != enclosure.getChannel()) {
        channel_ = enclosure.getChannel();
        drives_.clear();
        for (std::uint32_t i = 0; channel_ && channel_->getHardDrive(i); ++i) {
            HardDrive* drive = channel_->getHardDrive(i);
            drives_.emplace(drive->getDeviceID(), objectCast<VelkHardDrive>(drive));
        }
    }
    const auto found = drives_.find(deviceID);
    return found == drives_.end() ? nullptr : found->second;
}
