#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"

class EnclosureRound;
class PhysicalDevice;
class VelkAdapter;
class VelkHardDrive;

/// What the three enclosure managers share. Each `Manager` has its own memory of running identifies
/// and of slot states, which outlives the tree and has no lock: use it inside a traced scope.
/// `Watched` is the kind of enclosure whose slots it tests for changes.
template <typename Manager, typename Watched>
class EnclosureManager {
public:
    EnclosureManager() = delete;

    /// The texts by which devices are remembered from one tree to the next: a drive by its SAS
    /// address or serial number (by its logical path only if it has neither), an enclosure by its
    /// path.
    static std::string getKey(const VelkHardDrive* drive);
    static std::string getKey(const Watched* enclosure);

    /// False for the first 15 minutes of an identify. Asking later than that ends the identify,
    /// with what `round` has read.
    static bool okToSetSafteLights(VelkHardDrive* drive);
    static bool okToSetSafteLights(VelkHardDrive* drive, EnclosureRound& round);

    /// Whether a slot has changed since the last test. An enclosure's first test finds no change,
    /// and one that does not answer keeps its former state.
    static bool detectSlotEvents(VelkAdapter* adapter);
    static bool detectSlotEvents(VelkAdapter* adapter, EnclosureRound& round);

protected:
    /// A slot that an identify lit: the key of its enclosure, and its place there as the manager
    /// counts places. It is turned off there when the identify ends, wherever the drive has gone.
    struct LitSlot {
        std::string enclosure;
        std::uint32_t position = 0;
        std::uint32_t arrayPosition = 0;

        bool operator==(const LitSlot&) const = default;
    };

    /// The key of an enclosure of any kind, as LitSlot holds it.
    static std::string enclosureKey(const PhysicalDevice& enclosure, const _LDTree& path);
    /// Notes a slot that the drive's identify lit. It is no longer another drive's to turn off.
    static void rememberLit(const VelkHardDrive& drive, LitSlot slot);
    /// Has `turnOff` switch off each slot that the drive's identify lit, and forgets those that it
    /// did: it answers whether the enclosure took the request. Answers whether one was turned off.
    static bool turnOffLit(const VelkHardDrive& drive,
                           const std::function<bool(const LitSlot&)>& turnOff);

    /// Ends each identify of the controller's drives whose time is up, also of a drive that no slot
    /// holds now, about which no refresh asks. Before a refresh of all the lights, which then
    /// shows what an ended identify gave way to.
    static void expireIdentifies(const VelkAdapter* adapter, EnclosureRound& round);

    /// Starts or drops the drive's timer if an enclosure has `taken` the request, and has an ended
    /// identify give way to the status lights. Answers what identify() is to answer.
    static Ret concludeIdentify(VelkHardDrive& drive, bool on, bool taken, EnclosureRound& round);

    /// When each identify began.
    static std::map<std::string, std::uint32_t> identifyTimers;
    static std::map<std::string, std::uint32_t> slotHash;
    /// By the drive's key, what its identify lit and has not turned off yet.
    static std::map<std::string, std::vector<LitSlot>> litSlots;
};
