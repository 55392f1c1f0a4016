#pragma once

#include "RaidModel/Interface/logical/LogicalDrive.h"

/// A hierarchical logical drive. Its element is rebuilt as a BasicLogicalDrive.
class HLogicalDrive : public LogicalDrive {
public:
    static constexpr char kTypeName[] = "HLogicalDrive";

    HLogicalDrive();
    /// The two sizes are widened with their sign.
    HLogicalDrive(Adapter* adapter, Array* array, std::int32_t logicalDriveID,
                  EnumLogicalDeviceState state, EnumRaidLevel raidLevel, std::int32_t dataSpace,
                  std::int32_t paritySpace, bool blockedAccess,
                  EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
                  bool osPartition);
    HLogicalDrive(const HLogicalDrive& other);
    HLogicalDrive& operator=(const HLogicalDrive&) = default;
    ~HLogicalDrive() override;

    bool isInstanceOf(const char* className) const override {
        return sameName(className, kTypeName) || LogicalDrive::isInstanceOf(className);
    }
    const char* typeName() const override { return kTypeName; }
};
