#pragma once

#include <array>
#include <cstdint>

#include "foundation/Addr.h"
#include "foundation/xml/XmlAttributeList_C.h"

class XMLWriter;

/// The empty text that an event's texts point to until they are set.
extern const char* const pEmpty;

/// A controller event in the library's own terms: what happened, when, and to which object.
/// Owns none of its texts. A copy has the whole address and an attribute list of its own.
struct MebraEvent {
    MebraEvent() = default;
    MebraEvent(const MebraEvent& other) { *this = other; }  // Addr's own copy drops the chunk ID
    MebraEvent& operator=(const MebraEvent&) = default;

    /// Writes an "event" element with the event number and the attributes.
    void MebraEventToXML(XMLWriter& writer) const;

    std::uint32_t eventType = 0;  ///< One bit for each kind of event.
    const char* firstText = pEmpty;
    std::int32_t time = 0;  ///< Seconds since the epoch.
    Addr address;
    std::uint32_t subtype = MAX_LONG;
    const char* secondText = pEmpty;
    std::array<std::uint32_t, 4> details{};  ///< What they mean depends on type and subtype.
    std::uint32_t eventNumber = 0;
    XmlAttributeList_C attributes{0, kAttributeStep};

private:
    static constexpr std::uint32_t kAttributeStep = 8;
};
