#pragma once

/// Where a drive's diagnostics would be reported. No controller family runs any, so it has no
/// contents.
struct DISK_DIAGNOSTIC_STATE {};
