/*
 * Asks logical unit 0 behind the path; a serial number within the limit passes uncut.
 */
#include "velk/changes/DriveIdentity.h"

#include "transport/scsi/ZyrUnitSerialNumber.h"

std::string identityAt(int adapterID, const _LDTree& path) {
    constexpr int kLun = 0;
    return ZyrUnitSerialNumber(adapterID, path, kLun).getSerialNumber().substr(0, kMaxIdentity);
}
