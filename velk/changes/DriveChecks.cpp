/*
 * Judges a drive by its state, channel, paths and size before a change writes to it. The state and
 * array ID are the tree's, so isMember() and isSpare() are only as current as the tree, while
 * portReachesDrive() can ask the controller.
 */
#include "velk/changes/DriveChecks.h"

#include <algorithm>

#include "RaidModel/Interface/channel/Channel.h"
#include "velk/changes/Refusal.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

// A failed drive counts only while it still carries an array's ID.
bool isMember(const VelkHardDrive& drive) {
    using enum EnumPhysicalDeviceState;
    const EnumPhysicalDeviceState state = drive.getState();
    return state == Online || state == Rebuilding ||
           (state == Failed && drive.getArrayUniqueID() != VelkHardDrive::kNoArray);
}

bool isSpare(const VelkHardDrive& drive) {
    return drive.getState() == EnumPhysicalDeviceState::HotSpare;
}

bool isOnSAS(const VelkHardDrive& drive) {
    const Channel* channel = drive.getChannel();
    return channel->getChannelType() == EnumChannelType::SAS ||
           channel->isInstanceOf(VelkSataOnSASChannel::kTypeName);
}

// A port path ends in the ID on the bus.
std::optional<bool> portReachesDrive(const VelkHardDrive& drive) {
    const _LDTree port = drive.getPhysicalPath();
    if (port == drive.getLogicalPath()) return true;

    const std::optional<std::uint32_t> trueID = drive.controller().trueIDAt(drive.getLogicalPath());
    if (!trueID) return std::nullopt;
    return *trueID == port.element(port.count() - 1);
}

// The coerced size bounds what an array may use, the whole size where the reserved sectors lie.
bool holdsExtent(const VelkHardDrive& drive, std::uint64_t firstBlock, std::uint64_t blocks) {
    constexpr std::uint64_t kAddressable = std::uint64_t{UINT32_MAX} + 1;
    const VelkAdapter& adapter = drive.controller();
    const std::uint64_t size = drive.getNonCoercedSize();
    const std::uint64_t start = adapter.getReservedInBeginning();
    // The inner minimum keeps the subtraction from wrapping: on a drive smaller than the reserve
    // at its end, `end` is 0.
    const std::uint64_t end =
        std::min(size - std::min<std::uint64_t>(size, adapter.getReservedInEnd()), kAddressable);
    // With 1000 sectors, 10 reserved in front and 50 behind, `end` is 950, so 940 blocks from
    // sector 10 fit if the coerced size allows them, and 941 do not. Testing firstBlock against
    // `end` first keeps the last subtraction from wrapping.
    return blocks <= drive.getSize() && firstBlock >= start && firstBlock <= end &&
           blocks <= end - firstBlock;
}

Ret checkUsable(const VelkHardDrive& drive) {
    if (drive.getOSPartitionInfo()) return badParameter(Refusal::DriveHasPartition);
    if (!drive.isUnitReady()) return badParameter(Refusal::DriveNotReady);
    return Ret();
}
