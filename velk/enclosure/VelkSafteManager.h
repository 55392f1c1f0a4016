#pragma once

#include "velk/enclosure/EnclosureManager.h"

class VelkEnclosure;

/// The slot lights of SAF-TE enclosures. A slot is found by the ID on the bus that the enclosure
/// reports for it now, against the drive's ID now.
class VelkSafteManager : public EnclosureManager<VelkSafteManager, VelkEnclosure> {
public:
    /// A bad parameter if the drive's channel has no such enclosure, and a general failure if none
    /// of them holds the drive now and switched the light.
    static Ret identify(VelkHardDrive* drive, bool on);
    static Ret identify(VelkHardDrive* drive, bool on, EnclosureRound& round);

    // A null drive stands for all. SAF-TE writes all slots at once, so naming a drive darkens the
    // others until the next refresh of all. An enclosure that does not answer now gets no page.
    // These fail only for want of memory.

    /// Shows the drives' states. The slot of a drive that is being identified shows none.
    static Ret updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive);
    static Ret updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive, EnclosureRound& round);
    /// Shows "no error" whatever the state.
    static Ret clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive);
    static Ret clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive, EnclosureRound& round);
};
