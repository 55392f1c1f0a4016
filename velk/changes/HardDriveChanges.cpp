// VelkHardDrive: its state, its settings and its boot sector.

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "transport/arrays/ZyrRecreateDevice.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "transport/drives/ZyrFailDrive.h"
#include "transport/identity/ZyrProtocolSpecificPort.h"
#include "transport/scsi/ZyrWriteDevice.h"
#include "velk/changes/Confirmation.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using State = EnumPhysicalDeviceState;

constexpr std::uint32_t kBootSector = 0;

// Called after the tests on the tree, so that a change which the tree already rules out costs no
// confirming reads.
Ret confirm(const VelkHardDrive& drive) {
    return Confirmation(drive.controller()).asInTree(drive).check();
}

Ret markFailed(const VelkHardDrive& drive) {
    if (!drive.controller().hasFeature(FeatureEnum::featDownDrive)) return notSupported();

    const State state = drive.getState();
    const bool isInService = state == State::Ready || state == State::Online ||
                             state == State::HotSpare || state == State::Rebuilding;
    if (drive.isConfiguredSingle() || !isInService) return badParameter();
    if (Ret ret = confirm(drive); failed(ret)) return ret;
    return ZyrFailDrive(drive.getAdapterID(), drive.getLogicalPath()).send();
}

Ret startRebuild(const VelkHardDrive& drive) {
    if (drive.getState() != State::Failed || !drive.isRebuildCandidate()) return badParameter();
    if (Ret ret = confirm(drive); failed(ret)) return ret;
    return ZyrRecreateDevice(drive.getAdapterID(), drive.getLogicalPath()).send();
}

Ret makeSpare(VelkHardDrive& drive) {
    // A ready drive that still carries an array's ID is not free, and is refused.
    const bool isFree =
        drive.getState() == State::Ready && drive.getArrayUniqueID() == VelkHardDrive::kNoArray;
    return isFree ? drive.createGlobalHotSpare() : badParameter();
}

}  // namespace

// The target picks the operation, and the present state decides whether it may run. Ready is
// reached only from HotSpare, by giving the spare up: a failed drive asked to become Ready gets
// badParameter(), while a target such as Online, for which there is no operation here, gets
// notSupported().
Ret VelkHardDrive::setState(EnumPhysicalDeviceState target) {
    switch (target) {
        case State::HotSpare: return makeSpare(*this);
        case State::Ready: return state == State::HotSpare ? deleteHotSpare() : badParameter();
        case State::Failed: return markFailed(*this);
        case State::Rebuilding: return startRebuild(*this);
        default: return notSupported();
    }
}

Ret VelkHardDrive::setITNexusLossTime(std::uint16_t time) {
    if (!isITNexusLossTimeChangeable()) return notSupported();

    ZyrProtocolSpecificPort port(getAdapterID(), physicalPath_, getWWN());
    const bool isWritten = port.setITNexusLossTime(time);
    // A write that was made and a request that failed both answer with the port's own Ret. If
    // nothing was written though no request failed, that Ret would read as success, so
    // notSupported() takes its place.
    return isWritten || failed(port.getRet()) ? port.getRet() : notSupported();
}

Ret VelkHardDrive::setWriteCacheEnable(bool on) {
    using enum EnumLogicalDriveCacheMode;
    if (!writeCacheEnableSupported) return notSupported();
    return ZyrDriveCacheSettings(getAdapterID(), logicalPath_, on ? On : Off).send();
}

// Reaches the sector through the port, so the caller must first have confirmed that the port leads
// to this drive, as the deletion of a logical drive does.
Ret VelkHardDrive::clearMBR() {
    ZyrWriteDevice request(getAdapterID(), physicalPath_);
    request.setPage(ByteView(), kBootSector);
    return request.getRet();
}
