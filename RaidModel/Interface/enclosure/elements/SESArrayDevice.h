#pragma once

#include "RaidModel/Interface/enclosure/elements/SESSlot.h"

/// An array device slot element.
class SESArrayDevice : public SESSlot {
public:
    static constexpr char kTypeName[] = "SESArrayDevice";

    SESArrayDevice(std::uint32_t status, std::string descriptor, SESProtocol protocol)
        : SESSlot(status, std::move(descriptor), SESElementType::ArrayDeviceSlot, protocol) {}

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || SESSlot::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
};
