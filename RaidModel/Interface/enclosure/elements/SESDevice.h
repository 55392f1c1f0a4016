#pragma once

#include "RaidModel/Interface/enclosure/elements/SESSlot.h"

/// A device slot element.
class SESDevice : public SESSlot {
public:
    static constexpr char kTypeName[] = "SESDevice";

    SESDevice(std::uint32_t status, std::string descriptor, SESProtocol protocol)
        : SESSlot(status, std::move(descriptor), SESElementType::DeviceSlot, protocol) {}

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || SESSlot::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }

    /// MAX_LONG when the status word says "unknown" and nothing else.
    virtual std::uint32_t getSlotAddress() const {
        return status == codeOf(SESStatusCode::Unknown) ? MAX_LONG
                                                        : SESElementStatus(status).slotAddress();
    }
};
