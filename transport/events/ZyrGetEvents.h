#pragma once

#include <string>

#include "transport/events/VelkEvent.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads the newest entries of the event log of the controller at the path. The constructor sends.
class ZyrGetEvents : public LinuxZyronaCommand {
public:
    static constexpr int kMaxEvents = 16;

    ZyrGetEvents(int adapterID, const _LDTree& path);

    Ret send();

    /// At most kMaxEvents, whatever the reply claims; 0 after a failure.
    int getEventCount() const;

    /// Leaves `event` all zero if there is no such record.
    void getEvent(std::uint16_t index, VELK_EVENT& event) const;

    /// True also if there is no such record.
    bool isEventValid(std::uint16_t index) const;
    static bool isEventValid(const _EventLog& record);

    /// Appends the event's element to `xml`.
    static void toXML(const VELK_EVENT& event, std::string& xml);
};
