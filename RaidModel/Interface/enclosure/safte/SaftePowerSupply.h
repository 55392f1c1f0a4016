#pragma once

#include <cstdint>

#include "RaidModel/Interface/enclosure/safte/EnclosureItem.h"
#include "RaidModel/Interface/enclosure/safte/SafteCodes.h"

/// A power supply of a SAF-TE enclosure.
class SaftePowerSupply : public EnclosureItem {
public:
    static constexpr char kTypeName[] = "SaftePowerSupply";
    static constexpr char kElementName[] = "PowerSupply";

    using STATUS = SaftePowerSupplyStatus;

    SaftePowerSupply(Enclosure* enclosure, STATUS status, std::uint32_t itemNumber);
    SaftePowerSupply(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser);
    ~SaftePowerSupply() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || EnclosureItem::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    using EnclosureItem::build;
    virtual void build(SimpleXmlParser& parser);

    STATUS getPowerSupplyStatus() const { return status_; }

private:
    STATUS status_ = STATUS::Unknown;
};
