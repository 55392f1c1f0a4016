/*
 * Locates a drive among enclosure slots by hashing SAS addresses. add() files each slot's
 * addresses under its position, and find() looks up the drive's own addresses, so the slots have
 * to be added before the first search.
 */
#include "RaidModel/Interface/enclosure/ses/SlotFinder.h"

#include <algorithm>
#include <optional>

#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"

namespace {

constexpr std::string_view kNoAddress = "0000000000000000";

std::string_view addressOf(const SASPhy* phy) {
    return std::string_view(phy->getSASAddress()).substr(0, kNoAddress.size());
}

}  // namespace

void SlotFinder::add(const std::vector<SASPhy*>& phys, std::uint32_t position) {
    // An address filed twice keeps the position given last.
    for (const SASPhy* phy : phys) {
        // Empty slots and unused ports report zeros, and so does a drive that knows no address.
        if (addressOf(phy) != kNoAddress) positions_[addressOf(phy)] = position;
    }
}

std::uint32_t SlotFinder::find(const PhysicalDevice& drive) const {
    std::optional<std::uint32_t> last;
    for (std::uint32_t i = 0; i < drive.getNumSASPhys(); ++i) {
        const auto slot = positions_.find(addressOf(drive.getSASPhy(i)));
        // With hits at positions 3 and 7 the result is 7, in whichever order the phys come.
        if (slot != positions_.end()) last = std::max(last.value_or(0), slot->second);
    }
    return last.value_or(MAX_LONG);
}
