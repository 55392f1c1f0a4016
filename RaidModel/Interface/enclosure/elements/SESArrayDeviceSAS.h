#pragma once

#include "RaidModel/Interface/enclosure/elements/SESArrayDevice.h"
#include "RaidModel/Interface/enclosure/elements/SESSASSlot.h"

extern template class SESSASSlot<SESArrayDevice>;

/// An array device slot element with SAS additional status.
class SESArrayDeviceSAS : public SESSASSlot<SESArrayDevice> {
public:
    static constexpr char kTypeName[] = "SESArrayDeviceSAS";

    using SESSASSlot::SESSASSlot;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || SESArrayDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
};
