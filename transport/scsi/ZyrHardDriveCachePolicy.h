#pragma once

#include <array>

#include "foundation/Enums.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// A mode parameter list: its header, one block descriptor and the caching page.
using QRVX_CACHE_PAGE = std::array<std::uint8_t, 32>;

/// Reads and switches the write cache of the drive at the path. The constructor reads the current
/// and the changeable caching page. A page that is not laid out as QRVX_CACHE_PAGE counts as
/// unread.
class ZyrHardDriveCachePolicy : public LinuxZyronaCommand {
public:
    ZyrHardDriveCachePolicy(int adapterID, const _LDTree& path);

    /// Writes its request and reply to standard error whatever the diagnostic bits hold.
    void getCurrent();
    void getChangeable();

    /// Has the drive apply and save `page`, which carries the setting; `on` is not used.
    void setCurrent(bool on, const QRVX_CACHE_PAGE& page);

    /// As last read; a write does not change them.
    EnumHardDriveCacheMode getHardDriveWriteCacheEnable() const;
    bool getHardDriveWriteCacheChangeable() const { return changeable_; }

    /// False, with nothing written, unless the setting is changeable and the page can be read anew.
    bool setHardDriveWriteCacheEnable(bool on);

private:
    void traceReply(const char* operation, bool writeCacheBit) const;

    bool enabled_ = false;
    bool currentRead_ = false;
    bool changeable_ = false;
};
