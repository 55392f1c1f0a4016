#pragma once

#include <cstdint>

#include "RaidModel/Interface/enclosure/safte/EnclosureItem.h"

/// A device slot of a SAF-TE enclosure.
class SafteSlot : public EnclosureItem {
public:
    static constexpr char kTypeName[] = "SafteSlot";
    static constexpr char kElementName[] = "Slot";

    SafteSlot(Enclosure* enclosure, std::uint32_t scsiID, std::uint8_t slotStatus,
              std::uint32_t itemNumber);
    SafteSlot(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser);
    ~SafteSlot() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || EnclosureItem::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    using EnclosureItem::build;
    virtual void build(SimpleXmlParser& parser);

    std::uint32_t getScsiID() const { return scsiID_; }
    bool getDeviceInserted() const { return deviceInserted_; }
    bool getReadyForInsertionRemoval() const { return readyForInsertionRemoval_; }
    bool getPreparedForOperation() const { return preparedForOperation_; }

    /// Takes the three flags from a device slot status byte.
    void setSlotStatus(std::uint8_t status);

private:
    std::uint32_t scsiID_ = MAX_LONG;
    bool deviceInserted_ = false;
    bool readyForInsertionRemoval_ = false;
    bool preparedForOperation_ = false;
};
