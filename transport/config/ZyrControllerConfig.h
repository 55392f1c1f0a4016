#pragma once

#include <cstdint>
#include <optional>

#include "transport/config/ZyrConfigPage.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads one portion of the list of a controller's units: itself, its channels and its devices.
/// Sent by the constructor; after a failure the list is empty.
class ZyrControllerConfig : public LinuxZyronaCommand {
public:
    /// Portions count from 0, and hold ZyrControllerFuncPage::getCF_CF_cCCUnitsPerPage() pages.
    ZyrControllerConfig(int adapterID, const _LDTree& path, unsigned portion);

    void getPage(unsigned portion);

    /// The number of units in all portions together.
    std::uint16_t getCC_Units() const;

    /// A page of this portion; none beyond the unit count or the data area.
    std::optional<ZyrConfigPage> getConfigPage(unsigned index) const;
};
