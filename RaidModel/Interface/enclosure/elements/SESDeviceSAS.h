#pragma once

#include "RaidModel/Interface/enclosure/elements/SESDevice.h"
#include "RaidModel/Interface/enclosure/elements/SESSASSlot.h"

extern template class SESSASSlot<SESDevice>;

/// A device slot element with SAS additional status.
class SESDeviceSAS : public SESSASSlot<SESDevice> {
public:
    static constexpr char kTypeName[] = "SESDeviceSAS";

    using SESSASSlot::SESSASSlot;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || SESDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
};
