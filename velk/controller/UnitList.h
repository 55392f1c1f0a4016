#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "transport/config/ZyrConfigPage.h"
#include "transport/config/ZyrControllerConfig.h"
#include "velk/controller/VelkAdapter.h"

/// Visits the pages of a controller's list of units after its own, in the controller's order,
/// reading the portions after `firstPortion` as they are needed; with `unitsPerPage` 0 there are
/// none. Answers false where a portion could not be read, which ends the walk. A visit that answers
/// a bool may end the walk early by answering false: no further portion is read, and the walk
/// answers true.
template <typename Visit>
bool forEachUnit(const VelkAdapter& adapter, const ZyrControllerConfig& firstPortion,
                 unsigned unitsPerPage, Visit&& visit) {
    std::optional<ZyrControllerConfig> laterPortion;
    unsigned portion = 0;
    unsigned index = 1;  // The first unit is the controller itself.

    for (unsigned step = 0; step < firstPortion.getCC_Units(); ++step, ++index) {
        if (unitsPerPage != 0 && index >= unitsPerPage) {
            // A request has one byte for the portion; beyond that the list would start over.
            if (++portion > UINT8_MAX) return false;
            laterPortion.emplace(adapter.getAdapterID(), adapter.getPath(), portion);
            index = 0;
        }
        const auto page = (laterPortion ? *laterPortion : firstPortion).getConfigPage(index);
        // The count takes in the controller's own unit, so the list ends one page early.
        if (!page) return !laterPortion || laterPortion->isCommandOK();
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const ZyrConfigPage&>, bool>) {
            if (!visit(*page)) return true;
        } else {
            visit(*page);
        }
    }
    return true;
}
