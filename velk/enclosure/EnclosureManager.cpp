#include "velk/enclosure/EnclosureManager.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <string_view>
#include <utility>

#include "foundation/LDPathUtils.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/VelkEnclosure.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

namespace {

constexpr std::uint32_t kIdentifySeconds = 900;
constexpr int kPathTextSize = 128;

/// Lives while an identify whose time is up is being ended.
struct Expiry {
    Expiry() { underWay = true; }
    ~Expiry() { underWay = false; }

    static inline bool underWay = false;
};

std::uint32_t now() { return std::time(nullptr); }

std::string adapterPart(const PhysicalDevice& device) {
    const Adapter* adapter = device.getAdapter();
    return "Adapter" + std::to_string(adapter ? adapter->getAdapterID() : MAX_LONG) + ",";
}

std::string keyOf(const PhysicalDevice& device, const _LDTree& path) {
    char text[kPathTextSize];
    return adapterPart(device) + LDPathUtils::sPrintPath(path, text, sizeof text);
}

/// What the drive tells of itself wherever it sits: its SAS address, or else its serial number.
/// Empty if it tells neither.
std::string identityOf(const PhysicalDevice& drive) {
    constexpr std::string_view kNoSerialNumber = "none";
    const std::string_view address = drive.getWWN(), serialNumber = drive.getSerialNumber();
    if (address.find_first_not_of('0') != std::string_view::npos) {
        return "sas=" + std::string(address);
    }
    if (!serialNumber.empty() && serialNumber != kNoSerialNumber) {
        return "serial=" + std::string(serialNumber);
    }
    return {};
}

}  // namespace

template <typename Manager, typename Watched>
std::map<std::string, std::uint32_t> EnclosureManager<Manager, Watched>::identifyTimers;

template <typename Manager, typename Watched>
std::map<std::string, std::uint32_t> EnclosureManager<Manager, Watched>::slotHash;

template <typename Manager, typename Watched>
std::map<std::string, std::vector<typename EnclosureManager<Manager, Watched>::LitSlot>>
    EnclosureManager<Manager, Watched>::litSlots;

template <typename Manager, typename Watched>
std::string EnclosureManager<Manager, Watched>::enclosureKey(const PhysicalDevice& enclosure,
                                                             const _LDTree& path) {
    return keyOf(enclosure, path);
}

template <typename Manager, typename Watched>
void EnclosureManager<Manager, Watched>::rememberLit(const VelkHardDrive& drive, LitSlot slot) {
    const std::string key = getKey(&drive);
    // The slot is this identify's now. Another drive's that lit it before that drive left gives it
    // up, so that its end does not put out this light.
    for (auto each = litSlots.begin(); each != litSlots.end();) {
        if (each->first != key) std::erase(each->second, slot);
        each = each->second.empty() ? litSlots.erase(each) : std::next(each);
    }
    std::vector<LitSlot>& lit = litSlots[key];
    if (std::ranges::find(lit, slot) == lit.end()) lit.push_back(std::move(slot));
}

template <typename Manager, typename Watched>
bool EnclosureManager<Manager, Watched>::turnOffLit(
    const VelkHardDrive& drive, const std::function<bool(const LitSlot&)>& turnOff) {
    const auto lit = litSlots.find(getKey(&drive));
    if (lit == litSlots.end()) return false;
    // One that is not taken now stays, for the next end to try again.
    const std::size_t before = lit->second.size();
    std::erase_if(lit->second, turnOff);
    const bool any = lit->second.size() < before;
    if (lit->second.empty()) litSlots.erase(lit);
    return any;
}

template <typename Manager, typename Watched>
std::string EnclosureManager<Manager, Watched>::getKey(const VelkHardDrive* drive) {
    // By what the drive is, so that an identify's hold stays with it when a later tree finds it at
    // another port, and passes to no drive that now sits at its old one. A drive that tells
    // neither is known by its unit, which the controller moves with the drive, not by its port.
    const std::string identity = identityOf(*drive);
    if (identity.empty()) return keyOf(*drive, drive->getLogicalPath());
    return adapterPart(*drive) + identity;
}

template <typename Manager, typename Watched>
std::string EnclosureManager<Manager, Watched>::getKey(const Watched* enclosure) {
    return keyOf(*enclosure, enclosure->getPath());
}

template <typename Manager, typename Watched>
bool EnclosureManager<Manager, Watched>::okToSetSafteLights(VelkHardDrive* drive) {
    EnclosureRound round;
    return okToSetSafteLights(drive, round);
}

template <typename Manager, typename Watched>
bool EnclosureManager<Manager, Watched>::okToSetSafteLights(VelkHardDrive* drive,
                                                            EnclosureRound& round) {
    const auto timer = identifyTimers.find(getKey(drive));
    if (timer == identifyTimers.end()) return true;
    // The difference is unsigned, so a clock that was set back ends the identify too.
    if (now() - timer->second <= kIdentifySeconds) return false;

    // Ending the identify refreshes the lights, which asks here again about every drive. The others
    // wait for their turn in the first refresh: nested, a controller's worth of them would overflow
    // the stack of a Java thread.
    if (Expiry::underWay) return false;
    const Expiry expiry;
    identifyTimers.erase(timer);
    Manager::identify(drive, false, round);
    return true;
}

template <typename Manager, typename Watched>
void EnclosureManager<Manager, Watched>::expireIdentifies(const VelkAdapter* adapter,
                                                          EnclosureRound& round) {
    if (!adapter || identifyTimers.empty()) return;
    for (const RaidObject* child : adapter->children()) {
        const auto* channel = objectCast<Channel>(child);
        for (std::uint32_t i = 0; channel && channel->getHardDrive(i); ++i) {
            if (auto* drive = objectCast<VelkHardDrive>(channel->getHardDrive(i))) {
                okToSetSafteLights(drive, round);
            }
        }
    }
}

template <typename Manager, typename Watched>
Ret EnclosureManager<Manager, Watched>::concludeIdentify(VelkHardDrive& drive, bool on, bool taken,
                                                         EnclosureRound& round) {
    if (taken && on) identifyTimers[getKey(&drive)] = now();
    if (taken && !on) identifyTimers.erase(getKey(&drive));
    if (!on) Manager::updateSafteLights(&drive.controller(), &drive, round);
    return taken ? Ret() : Ret(Ret::kGeneralFailure);
}

template <typename Manager, typename Watched>
bool EnclosureManager<Manager, Watched>::detectSlotEvents(VelkAdapter* adapter) {
    EnclosureRound round;
    return detectSlotEvents(adapter, round);
}

template <typename Manager, typename Watched>
bool EnclosureManager<Manager, Watched>::detectSlotEvents(VelkAdapter* adapter,
                                                          EnclosureRound& round) {
    bool changed = false;
    for (const Watched* enclosure : enclosuresOf<Watched>(adapter)) {
        const std::optional<std::uint32_t> hash = enclosure->takeSlotHash(round);
        if (!hash) continue;
        std::uint32_t& known = slotHash.try_emplace(getKey(enclosure), *hash).first->second;
        changed |= std::exchange(known, *hash) != *hash;
    }
    return changed;
}

template class EnclosureManager<VelkSafteManager, VelkEnclosure>;
template class EnclosureManager<VelkSESManager, VelkSESEnclosureDevice>;
template class EnclosureManager<VelkSES2Manager, VelkSESEnclosureDevice>;
