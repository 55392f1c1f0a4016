#pragma once

#include <cstdint>

#include "RaidModel/Interface/enclosure/safte/EnclosureItem.h"
#include "RaidModel/Interface/enclosure/safte/SafteCodes.h"

/// A fan of a SAF-TE enclosure.
class SafteFan : public EnclosureItem {
public:
    static constexpr char kTypeName[] = "SafteFan";
    static constexpr char kElementName[] = "Fan";

    using STATUS = SafteFanStatus;

    SafteFan(Enclosure* enclosure, STATUS status, std::uint32_t itemNumber);
    SafteFan(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser);
    ~SafteFan() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || EnclosureItem::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    using EnclosureItem::build;
    virtual void build(SimpleXmlParser& parser);

    STATUS getFanStatus() const { return status_; }

private:
    STATUS status_ = STATUS::Unknown;
};
