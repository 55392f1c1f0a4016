#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Whether a unit is ready. The constructor sends nothing: a unit counts as ready until getPage()
/// has heard otherwise from it.
class ZyrTestUnitReady : public LinuxZyronaCommand {
public:
    ZyrTestUnitReady(int adapterID, const _LDTree& path);

    /// Asks the unit. A failure that says nothing about readiness leaves the answer as it was.
    void getPage();

    bool isUnitReady() const { return ready_; }

private:
    bool ready_ = true;
};
