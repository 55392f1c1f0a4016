#pragma once

// Diagnostic pages, spelt out from the SES-2 layout.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "foundation/Buffer.h"

/// Bytes that `+` joins.
struct Bytes : std::vector<std::uint8_t> {
    using vector::vector;

    friend Bytes operator+(Bytes left, const Bytes& right) {
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
};

/// "01 ff" gives two bytes.
inline Bytes hex(const std::string& digits) {
    Bytes bytes;
    std::istringstream in(digits);
    for (unsigned byte; in >> std::hex >> byte;) bytes.push_back(byte);
    return bytes;
}

inline Bytes zeros(std::size_t count) { return Bytes(count, 0); }

/// `text`, with blanks up to `width`.
inline Bytes ascii(std::string text, std::size_t width = 0) {
    text.resize(std::max(width, text.size()), ' ');
    return Bytes(text.begin(), text.end());
}

inline Bytes bigEndian(std::uint64_t number, std::size_t width) {
    Bytes bytes;
    while (width-- > 0) bytes.push_back(number >> 8 * width);
    return bytes;
}

/// A page of generation 0x0A0B0C0D.
inline Bytes page(std::uint8_t code, const Bytes& body, std::uint8_t secondaries = 0) {
    return Bytes{code, secondaries} + bigEndian(body.size() + 4, 2) + hex("0a 0b 0c 0d") + body;
}

/// As the transport hands a page over: cut or padded to 2048 bytes.
inline Buffer fetched(Bytes bytes) {
    bytes.resize(2048);
    return Buffer(bytes);
}

struct Identity {
    std::string vendor = "Norvik";
    std::string product = "Shelf 12";
    std::uint64_t logicalID = 0x5000ABCDEF012300;
    Bytes vendorSpecific = {};
};

inline Bytes enclosureDescriptor(std::uint8_t typeCount, const Identity& id = {}) {
    const Bytes fields = bigEndian(id.logicalID, 8) + ascii(id.vendor, 8) + ascii(id.product, 16) +
                         ascii("0200") + id.vendorSpecific;
    return Bytes{0x11, 0, typeCount} + bigEndian(fields.size(), 1) + fields;
}

/// Of an enclosure without secondaries, whose type headers have no texts.
inline Bytes configurationPage(const Bytes& headers, const Identity& id = {}) {
    return page(0x01, enclosureDescriptor(headers.size() / 4, id) + headers);
}

/// The overall descriptors are among `texts`.
inline Bytes descriptorPage(const std::vector<std::string>& texts) {
    Bytes body;
    for (const auto& text : texts) body = body + zeros(2) + bigEndian(text.size(), 2) + ascii(text);
    return page(0x07, body);
}

/// The phy of a SAS drive on expander 0x5000ABCDEF01233F.
inline Bytes phy(std::uint64_t address, std::uint8_t id = 0) {
    return hex("10 00 00 08  50 00 ab cd ef 01 23 3f") + bigEndian(address, 8) + Bytes{id} +
           zeros(7);
}

/// A SAS slot's additional status, with an element index and a bay number.
inline Bytes indexedSlot(std::uint8_t index, std::uint8_t bay, const Bytes& phys) {
    return Bytes{0x16} + bigEndian(phys.size() + 6, 1) + Bytes{0, index} +
           bigEndian(phys.size() / 28, 1) + Bytes{0, 0, bay} + phys;
}

/// The same without either.
inline Bytes plainSlot(const Bytes& phys) {
    return Bytes{0x06} + bigEndian(phys.size() + 2, 1) + bigEndian(phys.size() / 28, 1) + zeros(1) +
           phys;
}

struct PageSet {
    Bytes configuration = {};
    Bytes status = page(0x02, {});
    Bytes descriptors = {};
    Bytes additional = {};

    void loadInto(SES2EnclosureDevice& enclosure) const {
        enclosure.setConfigurationPage(fetched(configuration));
        enclosure.setStatusPage(fetched(status));
        enclosure.setElementDescriptorPage(fetched(descriptors));
        enclosure.setDeviceElementStatusPage(fetched(additional));
        enclosure.initSESData();
    }
};

/// Three array device slots, a power supply, two fans, a temperature sensor, an alarm and the
/// enclosure element.
inline PageSet shelf() {
    return {
        page(0x01, enclosureDescriptor(6) +
                       hex("17 03 00 05  02 01 00 00  03 02 00 04  04 01 00 00  06 01 00 00 "
                           "0e 01 00 00") +
                       ascii("SlotsFans")),
        page(0x02, hex("00 00 00 00  01 00 00 00  02 00 00 40  05 00 00 00 "
                       "00 00 00 00  01 00 00 20 "
                       "00 00 00 00  01 01 f4 23  04 00 00 40 "
                       "00 00 00 00  01 00 2d 00 "
                       "00 00 00 00  01 00 00 40 "
                       "00 00 00 00  03 00 00 00")),
        descriptorPage({"All slots", "Slot 01", "Slot 02", "Slot 03", "", "PSU A", "", "Fan <1>",
                        "Fan 2", "", "Ambient", "", "Buzzer", "", "Shelf"}),
        page(0x0A, indexedSlot(0, 7, phy(0x5000C50000000A01) + phy(0x5000C50000000A02, 1)) +
                       indexedSlot(1, 8, phy(0x5000C50000000B01)) + indexedSlot(2, 9, {})),
    };
}
