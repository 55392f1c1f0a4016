// Taking a controller's events into its store, and answering from the store.

#include <functional>
#include <vector>

#include "foundation/MebraEventCollection.h"
#include "foundation/MutableByteView.h"
#include "transport/events/ZyrGetEvents.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/events/VelkToMebraEvent.h"

namespace {

// A record of the store. All its other bytes are 0.
constexpr std::size_t kPayloadLength = 0, kEvent = 6;
constexpr std::size_t kSequence = kEvent + offsetof(VELK_EVENT, sequence);

GenericRecord recordOf(const VELK_EVENT& event) {
    GenericRecord record;
    const MutableByteView bytes(record.bytes);
    bytes.setLe32(kPayloadLength, sizeof event);
    bytes.setBytes(kEvent, {&event, sizeof event});
    return record;
}

// Copies the event out rather than pointing into the record, where it starts at byte 6 and need
// not be aligned.
VELK_EVENT eventIn(const GenericRecord& record) {
    VELK_EVENT event;
    ByteView(record.bytes).sub(kEvent).copyTo(&event, sizeof event);
    return event;
}

/// The stored records whose number is `first` or above, oldest first.
auto recordsFrom(ShMem& store, std::uint32_t first) {
    std::vector<std::reference_wrapper<const GenericRecord>> records;
    for (const GenericRecord& record : store.readRecords()) {
        // Compares the stored number alone, so records whose event is not valid pass too. With 10
        // as `first`, 9 is dropped and 10 is kept.
        if (ByteView(record.bytes).le32(kSequence) >= first) records.emplace_back(record);
    }
    return records;
}

/// Other processes add to the store too, so only the file knows this.
std::uint32_t nextNumber(ShMem& store) {
    const std::span<const GenericRecord> records = store.readRecords();
    // Searches back from the newest record past those without a valid event. If the last valid one
    // has number 41 the answer is 42; a store without one starts at 0.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const VELK_EVENT event = eventIn(*record);
        if (ZyrGetEvents::isEventValid(event.record)) return event.sequence + 1;
    }
    return 0;
}

void storeValidEvents(const ZyrGetEvents& request, ShMem& store) {
    std::uint32_t number = nextNumber(store);
    for (int i = 0; i < request.getEventCount(); ++i) {
        if (!request.isEventValid(i)) continue;

        VELK_EVENT event;
        request.getEvent(i, event);
        // The store's numbering replaces the event's own. Skipped events use up no number: after
        // 41, a valid, an invalid and a valid event leave 42 and 43 in the store.
        event.sequence = number++;
        const GenericRecord record = recordOf(event);
        store.addRecord(&record);
    }
}

// False if the collection refuses the event or cannot grow, so that callers have one failure to
// handle.
bool append(MebraEventCollection& events, const MebraEvent& event) {
    try {
        return events.InsertBack(event);
    } catch (const DynamicBufferException&) {
        return false;
    }
}

}  // namespace

Ret VelkAdapter::updateEvents() {
    const ZyrGetEvents request(getAdapterID(), path_);
    if (request.getEventCount() > 0) {
        // The events are stored before any reaction to them starts. The reactions get the request
        // itself, with the events that were not stored.
        storeValidEvents(request, eventStore_);
        handleEvents(request);
    }
    return request.getRet();
}

Ret VelkAdapter::poll() {
    const Ret intake = updateEvents();
    // Runs even if the intake failed; only the outcome of the intake is returned.
    doHousekeepingActions();
    return intake;
}

Ret VelkAdapter::getEvents(std::uint32_t first, std::string& xml) {
    const Ret intake = poll();
    if (failed(intake)) {
        // Keeps the appended text a complete element on failure too.
        xml += "<EventLog/>";
        return intake;
    }

    xml += "<EventLog>";
    for (const GenericRecord& record : recordsFrom(eventStore_, first)) {
        const VELK_EVENT event = eventIn(record);
        if (ZyrGetEvents::isEventValid(event.record)) ZyrGetEvents::toXML(event, xml);
    }
    xml += "</EventLog>";
    return intake;
}

Ret VelkAdapter::getEvents(std::uint32_t first, std::vector<GenericRecord>& records) {
    const Ret intake = poll();
    if (failed(intake)) return intake;

    for (const GenericRecord& record : recordsFrom(eventStore_, first)) records.push_back(record);
    return intake;
}

// Unlike the other two forms, this one still delivers what the store holds when the intake fails,
// and then returns that failure. If an append fails, the events already added stay in the
// collection.
Ret VelkAdapter::getEvents(std::uint32_t first, MebraEventCollection& events) {
    const Ret intake = poll();
    for (const GenericRecord& record : recordsFrom(eventStore_, first)) {
        MebraEvent translated;
        VelkToMebraEvent::velkToMebraEvents(this, eventIn(record), translated);
        if (!append(events, translated)) return Ret(Ret::kResourceFailure);
    }
    return intake;
}
