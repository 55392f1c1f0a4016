#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/Ret.h"

class EnclosureRound;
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
    /// address or serial number (by its physical path only if it has neither), an enclosure by its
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
    /// Starts or drops the drive's timer if an enclosure has `taken` the request, and has an ended
    /// identify give way to the status lights. Answers what identify() is to answer.
    static Ret concludeIdentify(VelkHardDrive& drive, bool on, bool taken, EnclosureRound& round);

    /// When each identify began.
    static std::map<std::string, std::uint32_t> identifyTimers;
    static std::map<std::string, std::uint32_t> slotHash;
};
