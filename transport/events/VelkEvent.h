#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "foundation/ByteView.h"
#include "foundation/LDTree.h"
#include "transport/events/EventCodes.h"

/// One entry of the firmware's event log, laid out as the firmware sends it.
struct _EventLog {
    /// The unit concerned, below the controller; its count is unchecked. A port event has the
    /// port's details in these bytes instead.
    _LDTree path{};
    EventStatus status{};
    EventQualifier qualifier{};
    std::uint8_t reserved[2] = {};
    std::uint8_t sense[32] = {};

    /// Whether the sense data are in descriptor format.
    bool hasDescriptors() const;

    /// From the sense data, in fixed or in descriptor format.
    EventCategory category() const;
    EventCode code() const;
    std::uint64_t lba() const;

    /// From the places that they have in fixed format, whatever the format is.
    EventCategory fixedCategory() const;
    EventCode fixedCode() const;

    bool isPortEvent() const;
    std::uint8_t portNumber() const;
    std::uint8_t portState() const;
    std::uint16_t sasFlags() const;
    std::string_view wwn() const;  ///< Not terminated, and not always printable.
};

/// A firmware event as it is handed out and stored. All zero unless it was filled from a record.
struct VELK_EVENT {
    std::uint32_t valid = 0;
    std::uint32_t reserved = 0;
    std::uint32_t sequence = 0;  ///< For whoever stores the event to set.
    std::uint32_t size = 0;
    _EventLog record;
};

static_assert(sizeof(_EventLog) == 88 && offsetof(_EventLog, sense) == 56);
static_assert(sizeof(VELK_EVENT) == 104 && std::is_trivially_copyable_v<VELK_EVENT>);
