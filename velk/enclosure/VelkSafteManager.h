#pragma once

#include "velk/enclosure/EnclosureManager.h"

class VelkEnclosure;

/// The slot lights of SAF-TE enclosures.
class VelkSafteManager : public EnclosureManager<VelkSafteManager, VelkEnclosure> {
public:
    /// A bad parameter if the drive's channel has no such enclosure, and a general failure if none
    /// of them switched the light.
    static Ret identify(VelkHardDrive* drive, bool on);

    // A null drive stands for all. SAF-TE writes all slots at once, so naming a drive darkens the
    // others until the next refresh of all. These fail only for want of memory.

    /// Shows the drives' states. The slot of a drive that is being identified shows none.
    static Ret updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive);
    /// Shows "no error" whatever the state.
    static Ret clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive);
};
