#pragma once

#include "simulator/Bytes.h"

namespace sim {

/// The elements of a firmware path.
///
///     0                 where a host asks for the controller's path
///     0 0               the controller
///     0 0 0             its event log
///     0 0 0 0           its channel
///     0 0 0 0 ID        a device by its ID, on parallel SCSI and SATA only
///     0 0 UNIT          a device (units from 1) or an array (units from 0xC0)
///     0 0 UNIT MEMBER   a member of an array
using Path = std::vector<std::uint8_t>;

inline const Path kRootPath{0};
inline const Path kControllerPath{0, 0};
inline const Path kEventLogPath{0, 0, 0};
inline const Path kChannelPath{0, 0, 0, 0};

/// The size of a path in a page or header.
constexpr std::size_t kStoredPathSize = 52;

Bytes storePath(const Path& path);
/// Empty if the stored count is more than a path can hold.
Path loadPath(const Bytes& page, std::size_t offset);

Path operator/(Path path, std::uint8_t element);
/// A path as pages and events give it: without the controller's elements.
Path belowController(const Path& path);

}  // namespace sim
