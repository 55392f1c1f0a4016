#pragma once

// The codes of SCSI Enclosure Services that the library uses. Others are carried through unchanged.

#include <cstdint>

/// Diagnostic pages.
enum class EnumSESPageCodes : std::int32_t {
    SupportedPages = 0x00,
    Configuration = 0x01,
    EnclosureStatus = 0x02,   ///< When received.
    EnclosureControl = 0x02,  ///< When sent.
    StringIn = 0x04,
    ArrayControl = 0x06,
    ElementDescriptor = 0x07,
    AdditionalElementStatus = 0x0A,
    DownloadMicrocode = 0x0E,
};

enum class SESElementType : std::int32_t {
    Unspecified = 0x00,
    DeviceSlot = 0x01,
    PowerSupply = 0x02,
    Cooling = 0x03,
    TemperatureSensor = 0x04,
    DoorLock = 0x05,
    AudibleAlarm = 0x06,
    Enclosure = 0x0E,
    ArrayDeviceSlot = 0x17,
    Hidden = 0x83,  ///< A vendor's type whose elements are left out of the tree.
};

constexpr bool isSlot(SESElementType type) {
    return type == SESElementType::DeviceSlot || type == SESElementType::ArrayDeviceSlot;
}

/// The condition that every status element starts with.
enum class SESStatusCode : std::uint32_t {
    Unsupported = 0,
    OK = 1,
    Critical = 2,
    Noncritical = 3,
    Unrecoverable = 4,
    NotInstalled = 5,
    Unknown = 6,
    NotAvailable = 7,
    NoAccessAllowed = 8,
};

/// Protocol identifiers of the additional element status.
enum class SESProtocol : std::int32_t { SAS = 0x6, None = 0xF };

enum class EnumSESAdditionalElementDescriptorTypes : std::int32_t { Slot = 0, Expander = 1 };
