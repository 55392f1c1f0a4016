#pragma once

#include "velk/enclosure/EnclosureManager.h"

class VelkSESEnclosureDevice;

/// The slot lights of SES enclosures, in which a slot's address is its drive's ID on the bus. A
/// slot is found by the address in the status page read now, against the drive's ID now; an
/// enclosure whose page cannot be read, or that has been rearranged since the build, gets none.
class VelkSESManager : public EnclosureManager<VelkSESManager, VelkSESEnclosureDevice> {
public:
    /// A bad parameter if the drive's channel has no such enclosure, and a general failure if none
    /// of them holds the drive now and switched the light.
    static Ret identify(VelkHardDrive* drive, bool on);
    static Ret identify(VelkHardDrive* drive, bool on, EnclosureRound& round);

    /// Shows the state of `drive`; if that is null, of all drives, and darkens the empty slots. The
    /// slot of a drive that is being identified is left alone, and so, while a drive of the
    /// channel is not placed now, is a slot that holds a device in which no drive is found: it may
    /// be that one. Always succeeds.
    static Ret updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive);
    static Ret updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive, EnclosureRound& round);
};
