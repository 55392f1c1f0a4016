#pragma once

#include <cstdint>
#include <string>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/enclosure/pages/SESElementStatus.h"
#include "foundation/Ret.h"

/// One element of an SES-2 enclosure, as it was when the pages were read.
class SESElement : public RaidObject {
public:
    static constexpr char kTypeName[] = "SESElement";

    /// `status` holds the four status bytes, the first in its low bits.
    SESElement(std::uint32_t status, std::string descriptor, SESElementType elementType);
    /// Rebuilds the element, and leaves the parser on its end.
    explicit SESElement(SimpleXmlParser& parser);

    /// Unlike the other nodes, an element does not answer to "RaidObject".
    bool isInstanceOf(const char* name) const override { return sameName(name, kTypeName); }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* descendant) override;

    virtual SESElementType getType() const { return elementType; }
    virtual const std::string& getDescriptor() const { return descriptor; }
    /// The status word, but for an audible alarm its EnumAlarmState.
    virtual std::uint32_t getStatus() const;
    /// Takes the fields from `attributes`.
    virtual void build();

    /// What the status word of an audible alarm says.
    static EnumAlarmState getAlarmStatus(std::uint32_t status);

    /// Has the enclosure send these four control bytes for this element. Not supported for an
    /// element outside an SES-2 enclosure.
    Ret setControlBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

protected:
    std::uint32_t status = 0;
    std::string descriptor;
    SESElementType elementType = SESElementType::Unspecified;

private:
    /// The document holds an alarm's state, not its status word.
    bool statusIsDecoded_ = false;
};
