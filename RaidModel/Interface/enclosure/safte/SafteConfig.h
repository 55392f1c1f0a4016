#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/ByteView.h"

class Enclosure;

/// The layout of the enclosure configuration buffer.
struct SAFTE_CONFIG {
    static constexpr std::size_t kFans = 0, kPowerSupplies = 1, kSlots = 2, kDoorLock = 3,
                                 kTempSensors = 4, kAudibleAlarm = 5, kFlags = 6,
                                 kVendorUnique = 63, kSize = 64;
    static constexpr std::uint8_t kCelsius = 0x80;
};

/// How many elements of each kind a SAF-TE enclosure has. The two "present" fields are counts too.
class SafteConfig : public RaidObject {
public:
    static constexpr char kTypeName[] = "SafteConfig";

    SafteConfig();
    /// Copies the values, but neither the reserved area nor the place in the tree.
    SafteConfig(const SafteConfig& other);
    /// Rebuilds the record from its element, and leaves the parser on the element's end.
    SafteConfig(Enclosure*, SimpleXmlParser& parser);
    ~SafteConfig() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);

    /// Decodes a buffer laid out as SAFTE_CONFIG.
    void initFieldsFromData(ByteView buffer);

    /// The length of this enclosure's status buffer.
    std::uint16_t getStatusLength() const;

    std::uint16_t getFanCount() const { return values_.fans; }
    std::uint16_t getPowerSupplyCount() const { return values_.powerSupplies; }
    std::uint16_t getDeviceSlotCount() const { return values_.slots; }
    std::uint16_t getDoorLockPresent() const { return values_.doorLocks; }
    std::uint16_t getTempSensorCount() const { return values_.tempSensors; }
    std::uint16_t getAudibleAlarmPresent() const { return values_.audibleAlarms; }
    std::uint16_t getVendorUniqueBytes() const { return values_.vendorUnique; }
    bool isCelsius() const { return values_.celsius; }
    const std::uint8_t* getReserved() const { return reserved_.data(); }

    void setFanCount(std::uint16_t count) { values_.fans = count; }
    void setPowerSupplyCount(std::uint16_t count) { values_.powerSupplies = count; }
    void setDeviceSlotCount(std::uint16_t count) { values_.slots = count; }
    void setDoorLockPresent(std::uint16_t count) { values_.doorLocks = count; }
    void setTempSensorCount(std::uint16_t count) { values_.tempSensors = count; }
    void setAudibleAlarmPresent(std::uint16_t count) { values_.audibleAlarms = count; }
    void setVendorUniqueBytes(std::uint16_t bytes) { values_.vendorUnique = bytes; }
    void setCelsius(bool celsius) { values_.celsius = celsius; }
    /// Overwrites the start of the reserved area with as much of `text` as fits, without its NUL.
    void setReserved(const std::uint8_t* text);

private:
    struct Values {
        std::uint16_t fans = 0;
        std::uint16_t powerSupplies = 0;
        std::uint16_t slots = 0;
        std::uint16_t doorLocks = 0;
        std::uint16_t tempSensors = 0;
        std::uint16_t audibleAlarms = 0;
        std::uint16_t vendorUnique = 0;
        bool celsius = false;
    };

    Values values_;
    std::array<std::uint8_t, SAFTE_CONFIG::kVendorUnique - SAFTE_CONFIG::kFlags - 1> reserved_{};
};
