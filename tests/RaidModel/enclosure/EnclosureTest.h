#pragma once

#include <gmock/gmock.h>

#include "RaidModel/Interface/enclosure/elements/SESArrayDeviceSAS.h"
#include "RaidModel/Interface/enclosure/elements/SESDeviceSAS.h"
#include "tests/RaidModel/OneController.h"
#include "tests/RaidModel/enclosure/Pages.h"
#include "tests/support/RetMatchers.h"

/// Puts enclosures on the one controller's channel, with device IDs from 100.
class EnclosureTest : public OneController {
protected:
    template <typename Device = SES2EnclosureDevice>
    Device& addEnclosure(const char* model = "Model") {
        return add(channel, new Device(&adapter, &channel, nextID_++, "Vendor", model, "", "0200",
                                       EnumPhysicalDeviceState::Standby, ""));
    }

    template <typename Device = SES2EnclosureDevice>
    Device& addEnclosure(const PageSet& pages) {
        Device& enclosure = addEnclosure<Device>();
        pages.loadInto(enclosure);
        return enclosure;
    }

    /// A copy made through the document, on the same channel.
    template <typename Device>
    Device& rebuild(const Device& original) {
        return add(channel, new Device(&adapter, &channel, parse(documentOf(original))));
    }

private:
    std::uint32_t nextID_ = 100;
};
