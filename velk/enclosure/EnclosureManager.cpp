#include "velk/enclosure/EnclosureManager.h"

#include <ctime>
#include <utility>

#include "foundation/LDPathUtils.h"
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

std::string keyOf(const PhysicalDevice& device, const _LDTree& path) {
    const Adapter* adapter = device.getAdapter();
    const std::int32_t adapterID = adapter ? adapter->getAdapterID() : MAX_LONG;
    char text[kPathTextSize];
    return "Adapter" + std::to_string(adapterID) + "," +
           LDPathUtils::sPrintPath(path, text, sizeof text);
}

}  // namespace

template <typename Manager, typename Watched>
std::map<std::string, std::uint32_t> EnclosureManager<Manager, Watched>::identifyTimers;

template <typename Manager, typename Watched>
std::map<std::string, std::uint32_t> EnclosureManager<Manager, Watched>::slotHash;

template <typename Manager, typename Watched>
std::string EnclosureManager<Manager, Watched>::getKey(const VelkHardDrive* drive) {
    return keyOf(*drive, drive->getPhysicalPath());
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
