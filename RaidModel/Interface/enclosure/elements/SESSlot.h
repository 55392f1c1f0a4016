#pragma once

#include "RaidModel/Interface/enclosure/elements/SESElement.h"

/// What device slots and array device slots have in common. It has no type name of its own.
class SESSlot : public SESElement {
public:
    void writeTo(Writer* writer) const override;
    void build() override;

protected:
    SESSlot(std::uint32_t status, std::string descriptor, SESElementType elementType,
            SESProtocol protocol)
        : SESElement(status, std::move(descriptor), elementType), protocolIdentifier(protocol) {}

    SESProtocol protocolIdentifier;
};
