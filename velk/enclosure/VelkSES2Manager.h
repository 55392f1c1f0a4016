#pragma once

#include "foundation/Enums.h"
#include "velk/enclosure/EnclosureManager.h"

class VelkSES2EnclosureDevice;
class VelkSESEnclosureDevice;

/// The identify lights and alarms of SES-2 enclosures. A control page that is too long to send, or
/// that the enclosure does not take, is a general failure.
///
/// SES-2 slots are not watched: detectSlotEvents() looks at the plain SES enclosures.
class VelkSES2Manager : public EnclosureManager<VelkSES2Manager, VelkSESEnclosureDevice> {
public:
    /// A bad parameter if no enclosure of the drive's controller has a slot for it now: one that
    /// reports the drive's SAS address in its additional element status page, read in `round`;
    /// for a SATA drive of a SATA-on-SAS channel, the slot wired to the port that the drive has
    /// now. An enclosure that has been rearranged since the build has none.
    static Ret identify(VelkHardDrive* drive, bool on);
    static Ret identify(VelkHardDrive* drive, bool on, EnclosureRound& round);

    // A bad parameter for an enclosure without SES data.

    static Ret identify(VelkSES2EnclosureDevice* enclosure, bool on);
    static Ret setAlarmState(VelkSES2EnclosureDevice* enclosure, EnumAlarmState state);

    /// The library shows no drive states in these enclosures.
    static Ret updateSafteLights(VelkAdapter*, VelkHardDrive*) { return Ret(); }
    static Ret updateSafteLights(VelkAdapter*, VelkHardDrive*, EnclosureRound&) { return Ret(); }
};
