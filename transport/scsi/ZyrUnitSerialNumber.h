#pragma once

#include <string>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads the unit serial number page of the unit at the path in one request, without asking first
/// which pages it has: a unit without the page refuses it. The constructor sends.
class ZyrUnitSerialNumber : public LinuxZyronaCommand {
public:
    ZyrUnitSerialNumber(int adapterID, const _LDTree& path, int lun);

    /// Printable, without trailing blanks; empty if the unit did not give the page.
    std::string getSerialNumber() const;
};
