#include "transport/events/ZyrGetEvents.h"

#include <algorithm>

namespace {

// The log is addressed as a unit below the controller.
constexpr std::uint8_t kLogUnit = 0;

constexpr std::size_t kCount = 0, kRecords = 4;
constexpr int kReplySize = kRecords + sizeof(_EventLog) * ZyrGetEvents::kMaxEvents;

}  // namespace

ZyrGetEvents::ZyrGetEvents(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kReplySize, "ZyrGetEvents") {
    send();
}

Ret ZyrGetEvents::send() {
    _LDTree log = getPath();
    log.append({&kLogUnit, 1});
    Fields fields =
        reading(CommandBlock::twelve(Opcode::GetEvents).transferLength(getInputLength()));
    fields.path = &log;
    return issue(fields, {.request = {"\n\nInput buffer (ZyrGetEvents)\n", kBriefDump},
                          .result = "Result of ZyrGetEvents command = %d\n",
                          .reply = {"ZyrGetEvents (send) data buffer\n", kWholeDump}});
}

int ZyrGetEvents::getEventCount() const { return std::min<int>(reply().le16(kCount), kMaxEvents); }

void ZyrGetEvents::getEvent(std::uint16_t index, VELK_EVENT& event) const {
    event = {};
    if (index >= getEventCount()) return;
    event.valid = 1;
    event.size = sizeof event;
    reply().sub(kRecords + sizeof(_EventLog) * index).copyTo(&event.record, sizeof event.record);
}

bool ZyrGetEvents::isEventValid(std::uint16_t index) const {
    VELK_EVENT event;
    getEvent(index, event);
    return isEventValid(event.record);
}

bool ZyrGetEvents::isEventValid(const _EventLog& record) {
    return (record.isPortEvent() || record.path.isValid()) &&
           record.status <= EventStatus::Generated;
}
