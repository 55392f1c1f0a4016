#include "velk/events/VelkToMebraEvent.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/MebraEvent.h"
#include "transport/events/VelkEvent.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/events/EventTypes.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using Code = EventCode;
using Type = MebraEventType;
using Subtype = MebraEventSubtype;
using Detail = MebraEventDetail;

/// What the translated event's address names.
enum class Subject {
    Unchanged,
    Nothing,
    Array,        ///< The logical drive at the event's path.
    Drive,        ///< The hard drive at the event's path.
    NamedDevice,  ///< The device whose ID the record carries, be it in the tree or not.
};

/// What a row leaves out stays as it is.
struct Translation {
    Code code;
    Subject subject;
    Type type;
    std::optional<Subtype> subtype{};
    std::optional<Detail> detail{};
};

constexpr Translation kTranslations[] = {
    {Code::VerifyStarted, Subject::Array, Type::Task, Subtype::Verify},
    {Code::VerifyCompleted, Subject::Array, Type::Task, Subtype::Verify},
    {Code::VerifyAborted, Subject::Array, Type::Task, Subtype::Verify},
    {Code::VerifyFailed, Subject::Array, Type::Task, Subtype::Verify},
    {Code::ZeroDeviceStarted, Subject::Array, Type::Task, Subtype::Initialisation},
    {Code::ZeroDeviceCompleted, Subject::Array, Type::Task, Subtype::Initialisation},
    {Code::ZeroDeviceAborted, Subject::Array, Type::Task, Subtype::Initialisation},
    {Code::ZeroDeviceFailed, Subject::Array, Type::Task, Subtype::Initialisation},
    {Code::RecreateStarted, Subject::Array, Type::Rebuild, Subtype::RebuildStarted},
    {Code::HotSwapRecreateStarted, Subject::Array, Type::Rebuild, Subtype::RebuildStarted},
    {Code::RecreateCompleted, Subject::Array, Type::Rebuild, Subtype::RebuildCompleted},
    {Code::RecreateAborted, Subject::Array, Type::Rebuild, Subtype::RebuildStopped},
    {Code::RecreateFailed, Subject::Array, Type::Rebuild, Subtype::RebuildStopped},
    {Code::NowSingle, Subject::Nothing, Type::Redundancy, Subtype::NoSpareLeft},
    {Code::NowSpare, Subject::Drive, Type::SpareAdded},
    {Code::NowMember, Subject::Drive, Type::DeviceChanged, Subtype::NewRole, Detail::Member},
    {Code::NowConfiguredSingle, Subject::Unchanged, Type::DeviceChanged, Subtype::Configuration},
    {Code::NowUnconfiguredSingle, Subject::Unchanged, Type::DeviceChanged, Subtype::Configuration},
    {Code::DeviceAdded, Subject::NamedDevice, Type::DeviceChanged, Subtype::Configuration},
    {Code::DeviceRemoved, Subject::NamedDevice, Type::DeviceRemoved},
    {Code::RescanCompleted, Subject::Unchanged, Type::RescanCompleted},
    {Code::PFAEvent, Subject::Drive, Type::FailurePredicted, Subtype::ThresholdExceeded},
    {Code::BadBlockFailed, Subject::Drive, Type::DeviceChanged, Subtype::DeviceError,
     Detail::BadBlock},
};

/// Where the path of an added or removed device has its ID, whatever the path's count says.
constexpr std::size_t kDeviceID = 7;

Addr deviceAddress(std::uint32_t adapterID, std::uint32_t deviceID) {
    return Addr::ofDevice(adapterID, MAX_LONG, deviceID);
}

Addr addressOf(const VelkBasicLogicalDrive* array) {
    return array ? Addr::ofLogicalDrive(array->getAdapterID(), array->getLogicalDriveID()) : Addr();
}

Addr addressOf(Subject subject, VelkAdapter* adapter, const _EventLog& record) {
    const std::optional<_LDTree> path = adapter->pathOf(record.path);
    if (!path) return {};

    switch (subject) {
        case Subject::Array:
            return VelkToMebraEvent::getVelkBasicLogicalDriveObjectAddress(adapter, *path);
        case Subject::Drive: return VelkToMebraEvent::getVelkHardDriveObjectAddress(adapter, *path);
        case Subject::NamedDevice:
            return deviceAddress(adapter->getAdapterID(), record.path.bytes().u8(kDeviceID));
        default: return {};
    }
}

/// The logical drive that has a member at this path below the controller, or null.
const VelkBasicLogicalDrive* arrayAbove(VelkAdapter* adapter, const _LDTree& member) {
    if (member.empty() || !adapter->pathOf(member)) return nullptr;

    _LDTree parent;
    parent.append(member.elements().sub(0, member.count() - 1));
    return VelkToMebraEvent::getVelkBasicLogicalDriveObject(adapter, *adapter->pathOf(parent));
}

void translateQualifier(VelkAdapter* adapter, const _EventLog& record, MebraEvent& translated) {
    if (record.qualifier != EventQualifier::SetNonFatalDiskFail &&
        record.qualifier != EventQualifier::SetFatalDiskFail) {
        return;
    }
    const VelkBasicLogicalDrive* array = arrayAbove(adapter, record.path);
    translated.eventType = codeOf(Type::Redundancy);
    translated.address = addressOf(array);
    if (!array) return;

    const bool mirrored = array->getRaidLevel() == EnumRaidLevel::Raid1 ||
                          array->getRaidLevel() == EnumRaidLevel::Raid10;
    translated.subtype =
        codeOf(mirrored ? Subtype::MirrorMemberFailed : Subtype::StripeMemberFailed);
}

const Translation* findTranslation(VelkAdapter* adapter, const _EventLog& record) {
    // A drive's own sense codes share their numbers with the firmware's events, but only one of
    // them its meaning: a read error is no completed rebuild.
    const bool fromDrive = record.status == EventStatus::CheckCondition;
    const Code code = fromDrive ? record.code() : record.fixedCode();
    if (fromDrive && code != Code::PFAEvent) return nullptr;
    if (code == Code::NowSingle && VelkToMebraEvent::getSpareCount(adapter) > 0) return nullptr;

    const auto row = std::ranges::find(kTranslations, code, &Translation::code);
    return row != std::end(kTranslations) ? row : nullptr;
}

void translateCode(VelkAdapter* adapter, const _EventLog& record, MebraEvent& translated) {
    const Translation* row = findTranslation(adapter, record);
    if (!row) return;

    translated.eventType = codeOf(row->type);
    if (row->subtype) translated.subtype = codeOf(*row->subtype);
    if (row->detail) translated.details[0] = codeOf(*row->detail);
    if (row->subject != Subject::Unchanged) {
        translated.address = addressOf(row->subject, adapter, record);
    }
}

}  // namespace

VelkToMebraEvent::~VelkToMebraEvent() {
    diagnose(Diagnostic::Destruction, "Destructing VelkToMebraEvent\n");
}

void VelkToMebraEvent::velkToMebraEvents(VelkAdapter* adapter, const VELK_EVENT& event,
                                         MebraEvent& translated) {
    translated.time = static_cast<std::int32_t>(std::time(nullptr));
    translated.eventNumber = event.sequence;
    translateQualifier(adapter, event.record, translated);
    translateCode(adapter, event.record, translated);
}

VelkBasicLogicalDrive* VelkToMebraEvent::getVelkBasicLogicalDriveObject(VelkAdapter* adapter,
                                                                        const _LDTree& path) {
    const auto arrays = allOf<VelkBasicLogicalDrive>(adapter);
    const auto found = std::ranges::find(arrays, path, &VelkBasicLogicalDrive::getPath);
    return found != arrays.end() ? *found : nullptr;
}

Addr VelkToMebraEvent::getVelkBasicLogicalDriveObjectAddress(VelkAdapter* adapter,
                                                             const _LDTree& path) {
    return addressOf(getVelkBasicLogicalDriveObject(adapter, path));
}

Addr VelkToMebraEvent::getVelkHardDriveObjectAddress(VelkAdapter* adapter, const _LDTree& path) {
    const auto drives = allOf<VelkHardDrive>(adapter);
    const auto found = std::ranges::find(drives, path, &VelkHardDrive::getLogicalPath);
    if (found == drives.end()) return {};
    return deviceAddress((*found)->getAdapterID(), (*found)->getDeviceID());
}

int VelkToMebraEvent::getSpareCount(VelkAdapter* adapter) {
    return std::ranges::count(allOf<VelkHardDrive>(adapter), EnumPhysicalDeviceState::HotSpare,
                              &VelkHardDrive::getState);
}
