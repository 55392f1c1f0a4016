#pragma once

#include "foundation/Addr.h"

class _LDTree;
class VelkAdapter;
class VelkBasicLogicalDrive;
struct MebraEvent;
struct VELK_EVENT;

/// Puts firmware events into the library's own terms, which EventTypes.h lists. It looks objects up
/// in the tree as last built, and sends nothing.
class VelkToMebraEvent {
public:
    ~VelkToMebraEvent();

    /// Fills an empty `translated`. Its time is the present, since the firmware tells none. An
    /// object that is not in the tree gives an unset address.
    static void velkToMebraEvents(VelkAdapter* adapter, const VELK_EVENT& event,
                                  MebraEvent& translated);

    // These take whole paths, and answer null or an unset address if nothing has the path.

    static VelkBasicLogicalDrive* getVelkBasicLogicalDriveObject(VelkAdapter* adapter,
                                                                 const _LDTree& path);
    static Addr getVelkBasicLogicalDriveObjectAddress(VelkAdapter* adapter, const _LDTree& path);
    /// By the drive's logical path. The address has no channel ID.
    static Addr getVelkHardDriveObjectAddress(VelkAdapter* adapter, const _LDTree& path);

    static int getSpareCount(VelkAdapter* adapter);
};
