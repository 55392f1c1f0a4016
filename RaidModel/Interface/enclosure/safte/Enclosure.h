#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/enclosure/ItemNumbering.h"
#include "RaidModel/Interface/enclosure/safte/SafteConfig.h"
#include "RaidModel/Interface/enclosure/safte/SafteStatus.h"

class EnclosureItem;
class SafteFan;
class SaftePowerSupply;
class SafteSlot;
class SafteTempSensor;

/// An enclosure managed through a SAF-TE processor. The controller family reads and stores its two
/// records; without them every query gives its neutral answer.
class Enclosure : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "Enclosure";

    Enclosure();
    Enclosure(Adapter* adapter, Channel* channel, std::uint32_t deviceID, const char* vendor,
              const char* model, const char* serialNumber, const char* firmwareLevel,
              EnumPhysicalDeviceState state, const char* fruNumber);
    /// Copies the physical device only.
    Enclosure(const Enclosure& other);
    /// Rebuilds the enclosure and its items, but not the stored records, and leaves the parser on
    /// the element's end. It keeps neither controller nor channel.
    Enclosure(Adapter*, Channel*, SimpleXmlParser& parser);
    ~Enclosure() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;

    /// Every child takes the next item ID.
    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, std::uint32_t index) override;
    void descendantAdded(RaidObject* descendant) override;

    virtual Ret setAlarmState(EnumAlarmState) { return notSupported(); }
    virtual void build(SimpleXmlParser& parser);

    // The items in order of arrival; null past the end.
    EnclosureItem* getEnclosureItem(std::uint32_t i) const { return entryAt(items_, i); }
    EnclosureItem* getOtherEnclosureItem(std::uint32_t i) const { return entryAt(otherItems_, i); }
    SafteFan* getSafteFan(std::uint32_t i) const { return entryAt(fans_, i); }
    SaftePowerSupply* getSaftePowerSupply(std::uint32_t i) const { return entryAt(supplies_, i); }
    SafteSlot* getSafteSlot(std::uint32_t i) const { return entryAt(slots_, i); }
    SafteTempSensor* getSafteTempSensor(std::uint32_t i) const { return entryAt(sensors_, i); }

    /// A rebuilt enclosure may say so and still have no records.
    bool isSafteDataValid() const { return safteDataValid; }
    SafteConfig* getSafteConfig() const { return safteConfig.get(); }
    SafteStatus* getSafteStatus() const { return safteStatus.get(); }

    std::uint16_t getFanCount() const;
    std::uint16_t getPowerSupplyCount() const;
    SafteFanStatus getFanStatus(std::uint16_t n) const;
    SaftePowerSupplyStatus getPowerSupplyStatus(std::uint16_t n) const;
    bool isTempOutOfRange() const;
    /// MAX_LONG when no slot holds the device.
    std::int32_t getSlotNumberFromDeviceID(std::int32_t deviceID) const;

protected:
    // The records are not children. To have them in the document, add a copy of each.
    bool safteDataValid = false;
    std::unique_ptr<SafteConfig> safteConfig;
    std::unique_ptr<SafteStatus> safteStatus;

private:
    bool hasConfig() const { return safteDataValid && safteConfig; }
    bool hasStatus() const { return safteDataValid && safteStatus; }

    std::vector<EnclosureItem*> items_;
    std::vector<EnclosureItem*> otherItems_;
    std::vector<SafteFan*> fans_;
    std::vector<SaftePowerSupply*> supplies_;
    std::vector<SafteSlot*> slots_;
    std::vector<SafteTempSensor*> sensors_;
    ItemNumbering numbering_;
};
