#include "RaidModel/Interface/controller/Adapter.h"

#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/channel/SATAChannel.h"
#include "RaidModel/Interface/channel/SCSIChannel.h"
#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/sas/SASConnector.h"
#include "RaidModel/Interface/task/ProgressCollection.h"

namespace {

// The controller types of each family. Only the Velk family's codes have names in this library.
constexpr struct {
    std::int32_t firstType;
    std::int32_t lastType;
    std::int32_t libType;
} kFamilies[] = {
    {1, 17, 5},      {32, 32, 5},     {257, 259, 6},    {512, 512, 7},    {768, 768, 10},
    {1024, 1024, 8}, {1280, 1280, 9}, {1536, 1536, 11}, {1792, 1792, 12}, {2048, 2048, 13},
};

EnumMebraLibType libTypeOf(EnumAdapterType type) {
    for (const auto& [firstType, lastType, libType] : kFamilies) {
        if (codeOf(type) >= firstType && codeOf(type) <= lastType) return EnumMebraLibType{libType};
    }
    return EnumMebraLibType::None;
}

}  // namespace

Adapter::Adapter() { const auto scope = traceScope("Adapter::Adapter()"); }

Adapter::Adapter(EnumAdapterType adapterType, std::uint32_t adapterID, EnumControllerStatus status,
                 const char* biosVersion, const char* firmwareVersion, const char* driverVersion,
                 std::int32_t physicalSlot, bool unattended, std::int32_t maxLogicalDrives,
                 std::int32_t maxArrays, std::int32_t maxSpannedArrays, std::int32_t maxChannels,
                 std::int32_t maxID, std::int32_t maxDevicesPerArray, std::int32_t maxControllers)
    : limits{maxLogicalDrives,   maxArrays,     maxSpannedArrays, maxChannels, maxID,
             maxDevicesPerArray, maxControllers} {
    const auto scope = traceScope("Adapter::Adapter(int adapterTypeIN, ...)");
    setAdapterType(adapterType);
    addr.setAdapterID(adapterID);
    properties.adapterStatus = status;
    properties.biosVersion = biosVersion;
    properties.firmwareVersion = firmwareVersion;
    properties.driverVersion = driverVersion;
    properties.physicalSlot = physicalSlot;
    properties.unattended = unattended;
}

Adapter::Adapter(const Adapter& other)
    : DeviceHolder(), properties(other.properties), policies(other.policies) {
    const auto scope = traceScope("Adapter::Adapter(const Adapter &)");
}

Adapter::~Adapter() { const auto scope = traceScope("Adapter::~Adapter()"); }

Adapter& Adapter::operator=(const Adapter& other) {
    setAdapterType(other.getAdapterType());
    addr.setAdapterID(other.getAdapterID());
    properties.adapterStatus = other.properties.adapterStatus;
    properties.biosVersion = other.properties.biosVersion;
    properties.firmwareVersion = other.properties.firmwareVersion;
    properties.driverVersion = other.properties.driverVersion;
    properties.physicalSlot = other.properties.physicalSlot;
    properties.alarmState = other.properties.alarmState;
    properties.maxJBODs = other.properties.maxJBODs;
    policies = other.policies;
    return *this;
}

bool Adapter::operator==(const Adapter& other) const {
    return getAdapterType() == other.getAdapterType() && getAdapterID() == other.getAdapterID() &&
           getAdapterStatus() == other.getAdapterStatus() &&
           properties.biosVersion == other.properties.biosVersion &&
           properties.firmwareVersion == other.properties.firmwareVersion &&
           properties.driverVersion == other.properties.driverVersion &&
           getPhysicalSlot() == other.getPhysicalSlot();
}

void Adapter::setAdapterType(EnumAdapterType type) {
    properties.adapterType = type;
    addr.setMebraLibType(libTypeOf(type));
}

void Adapter::descendantAdded(RaidObject* object) {
    RaidObject::descendantAdded(object);
    object->editAddr().setAdapterID(getAdapterID());
    object->editAddr().setMebraLibType(getMebraLibType());

    if (auto* channel = objectCast<Channel>(object)) {
        fileChannel(channel);
    } else if (auto* logicalDrive = objectCast<LogicalDrive>(object)) {
        if (!objectCast<LogicalDrive>(object->getParent())) logicalDrives.push_back(logicalDrive);
    } else if (!fileIn(sasConnectors, object)) {
        devices.file(object);
    }
}

void Adapter::fileChannel(Channel* channel) {
    channels.push_back(channel);
    fileIn(scsiChannels, channel);
    fileIn(sasChannels, channel);
    fileIn(sataChannels, channel);
}

template <typename Self>
auto Adapter::limitField(Self& adapter, Limit code) -> decltype(&adapter.limits.maxID) {
    switch (code) {
        case Limit::LogicalDrives: return &adapter.limits.maxLogicalDrives;
        case Limit::Arrays: return &adapter.limits.maxArrays;
        case Limit::SpannedArrays: return &adapter.limits.maxSpannedArrays;
        case Limit::Channels: return &adapter.limits.maxChannels;
        case Limit::ID: return &adapter.limits.maxID;
        case Limit::DevicesPerArray: return &adapter.limits.maxDevicesPerArray;
        case Limit::Controllers: return &adapter.limits.maxControllers;
        case Limit::GlobalSpares: return &adapter.properties.maxGlobalSpares;
        default: return nullptr;
    }
}

std::int32_t Adapter::getLimit(Limit code) const {
    const std::int32_t* limit = limitField(*this, code);
    return limit ? *limit : 0;
}

void Adapter::setLimit(Limit code, std::int32_t value) {
    if (std::int32_t* limit = limitField(*this, code)) *limit = value;
}

std::int32_t Adapter::getFeature(FeatureEnum flag) const {
    return features ? features->getFeature(flag) : 0;
}

void Adapter::setFeature(FeatureEnum flag, std::int32_t value) {
    if (features) features->setFeature(flag, value);
}

Ret Adapter::getProgress(ProgressCollection& tasks) { return collectProgress(*this, tasks); }
