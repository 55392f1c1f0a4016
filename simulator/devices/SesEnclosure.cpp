/*
 * Plays an enclosure that is read and controlled through SES diagnostic pages. Requests to receive
 * a page build it from the groups of elements at that moment, unless a fixed page was given;
 * requests to send one store control bytes in the same elements or add a piece to a microcode
 * download. Control bytes for the identify lights then show in later status pages. Status and
 * control pages share one layout, an overall entry and then the elements for each group in order,
 * so both walks over the groups must stay in step. The microcode page reports on the download and
 * moves it on with each read.
 */
#include "simulator/devices/SesEnclosure.h"

#include <stdexcept>

#include "simulator/devices/Disk.h"
#include "simulator/devices/Sense.h"

namespace sim {
namespace {

constexpr std::uint8_t kSupportedPages = 0x00, kConfigurationPage = 0x01, kEnclosurePage = 0x02,
                       kArrayPage = 0x06, kDescriptorPage = 0x07, kAdditionalPage = 0x0A,
                       kMicrocodePage = 0x0E;
constexpr Field kPageCode = u8(0), kPageLength = be16(2), kGeneration = be32(4);
// The length field leaves out the first four bytes of a page, so a page of 76 bytes says 72.
// Status and control elements start after the eight bytes that end with the generation.
constexpr std::size_t kLengthCountsFrom = 4, kHeaderSize = 8, kElementSize = 4;

constexpr std::uint8_t kOk = 1, kNotInstalled = 5;
constexpr std::uint8_t kSelect = 0x80;             // in byte 0 of any element
constexpr std::uint8_t kIdentifySlot = 0x02;       // in byte 2
constexpr std::uint8_t kIdentifyEnclosure = 0x80;  // in byte 1

constexpr std::uint8_t kAwaitingPieces = 0x01, kStoring = 0x02, kDownloadError = 0x80;

bool isSlot(std::uint8_t type) {
    return type == SesEnclosure::kDeviceSlot || type == SesEnclosure::kArraySlot;
}

bool isOccupied(const SesEnclosure::Element& slot) { return slot.disk && slot.disk->present; }

// Works on a copy of the stored status and lays the live state over it. A slot without a present
// disk reads as not installed whatever status was set, and identify bits last written by the
// enclosure control page are merged in.
Bytes statusOf(const SesEnclosure::Element& element, std::uint8_t type) {
    constexpr std::uint8_t kNoId = 0xFF;
    Bytes status = slice(element.status, 0, kElementSize);
    if (isSlot(type)) {
        if (!isOccupied(element)) status[0] = kNotInstalled;
        status[2] |= element.control[2] & kIdentifySlot;
    }
    // Just this kind of slot has the disk's ID in byte 1; an array slot keeps the stored byte.
    if (type == SesEnclosure::kDeviceSlot) status[1] = element.disk ? element.disk->id : kNoId;
    if (type == SesEnclosure::kEnclosure) status[1] |= element.control[1] & kIdentifyEnclosure;
    return status;
}

// A four-byte header holds the text length in bytes 2 and 3, then comes the text: "Fan A" gives
// length 5 and nine bytes in all.
Bytes descriptorOf(const std::string& text) {
    Bytes descriptor;
    put(descriptor, be16(2), text.size());
    append(descriptor, padded(text, text.size()));
    return descriptor;
}

// The attached address is the enclosure's own, as the caller passes it. The phy's address is the
// disk's, or 0 when the slot is empty or its disk is not present.
Bytes phyDescriptor(const SesEnclosure::Element& slot, std::uint64_t attachedAddress) {
    constexpr std::size_t kSize = 28;
    constexpr Field kAttachedAddress = be64(4), kAddress = be64(12);
    Bytes descriptor(kSize);
    put(descriptor, kAttachedAddress, attachedAddress);
    put(descriptor, kAddress, isOccupied(slot) ? slot.disk->sasAddress : 0);
    return descriptor;
}

}  // namespace

SesEnclosure::SesEnclosure(const DeviceSpec& spec, const std::vector<Disk*>& slots)
    : Device(spec, kEnclosureServices) {
    // SES temperatures are offset by 20 so that readings below zero fit in a byte: 45 stands for
    // 25 degrees.
    constexpr std::uint8_t k25Celsius = 45;
    // The slots must come first, because the loop below and slot() take the front group to be
    // theirs.
    groups = {{kArraySlot, {}},
              {kPowerSupply, {{"Power supply A"}, {"Power supply B"}}},
              {kCooling, {{"Fan A"}, {"Fan B"}}},
              {kTemperature, {{"Ambient", {kOk, 0, k25Celsius, 0}}}},
              {kAlarm, {{"Alarm"}}},
              {kEnclosure, {{"Chassis"}}}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        groups.front().elements.push_back(
            {.descriptor = "Slot " + std::to_string(i), .disk = slots[i]});
    }
}

// Throws if no group has the type, and at(0) throws if the group is empty, so a test that removed
// the element fails loudly.
SesEnclosure::Element& SesEnclosure::element(ElementType wanted) {
    const auto group = std::ranges::find(groups, wanted, &Group::type);
    if (group == groups.end()) throw std::logic_error("no such element");
    return group->elements.at(0);
}

// Positions run on across all slot groups and skip the other types: with groups of two and three
// slots, the second group holds positions 2 to 4.
std::set<int> SesEnclosure::identifiedSlots() const {
    std::set<int> identified;
    int position = 0;
    for (const Group& group : groups) {
        if (!isSlot(group.type)) continue;
        for (const Element& slot : group.elements) {
            if (slot.control[2] & kIdentifySlot) identified.insert(position);
            ++position;
        }
    }
    return identified;
}

bool SesEnclosure::isIdentified() { return element(kEnclosure).control[1] & kIdentifyEnclosure; }

Reply SesEnclosure::execute(const Request& request) {
    constexpr Field kWantedPage = u8(2), kLength = be16(3);
    const std::size_t length = get(request.cdb, kLength);
    switch (request.op) {
        // A received page is cut to the length the host allows, but a sent one must match its
        // length exactly.
        case Op::ReceiveDiagnostic: return cutTo(length, receive(get(request.cdb, kWantedPage)));
        case Op::SendDiagnostic:
            return length == request.data.size() ? send(request.data)
                                                 : sense::invalidCommandField();
        default: return Device::execute(request);
    }
}

Bytes SesEnclosure::inquiryData() const {
    constexpr std::uint8_t kHasEnclosureServices = 0x40;
    Bytes data = Device::inquiryData();
    data[6] |= kHasEnclosureServices;
    return data;
}

Reply SesEnclosure::receive(std::uint8_t code) {
    // The list of pages is checked first, so a given page is served only if its code is listed
    // too. A given page also bypasses the builders below, and with them the countdown in
    // downloadStatus().
    if (std::ranges::count(pages, code) == 0) return sense::invalidCommandField();
    if (const auto given = givenPages.find(code); given != givenPages.end()) {
        return success(given->second);
    }

    Bytes page{code};
    put(page, kGeneration, generation);
    switch (code) {
        case kSupportedPages:
            // This page has no generation code: cutting back to four bytes drops it, and the list
            // of codes follows directly.
            page.resize(kLengthCountsFrom);
            append(page, pages);
            break;
        case kConfigurationPage: append(page, configuration()); break;
        case kEnclosurePage:
        case kArrayPage: append(page, elementStatus()); break;
        case kDescriptorPage: append(page, elementDescriptors()); break;
        case kAdditionalPage: append(page, additionalStatus()); break;
        case kMicrocodePage: append(page, downloadStatus()); break;
        default: return sense::invalidCommandField();
    }
    // Has to come last, when the page has its full size. The seven default page codes make a page
    // of 11 bytes with length 7.
    put(page, kPageLength, page.size() - kLengthCountsFrom);
    return success(page);
}

Bytes SesEnclosure::configuration() const {
    constexpr Field kTypeCount = u8(2), kDescriptorLength = u8(3), kLogicalId = be64(4);
    Bytes body;
    put(body, kTypeCount, groups.size());
    put(body, kLogicalId, logicalId ? logicalId : sasAddress);
    append(body, padded(vendor, 8));
    append(body, padded(product, 16));
    append(body, padded(revision, 4));
    // Must be set before the type headers are added, as it covers the enclosure descriptor alone:
    // 40 bytes so far, less the first 4, gives 36.
    put(body, kDescriptorLength, body.size() - kLengthCountsFrom);
    for (const Group& group : groups) {
        append(body, {group.type, static_cast<std::uint8_t>(group.elements.size()), 0, 0});
    }
    return body;
}

// With four slots the default groups give 6 overall entries and 11 elements, 17 times 4 or 68
// bytes. The control pages are checked against this size.
Bytes SesEnclosure::elementStatus() const {
    Bytes body;
    for (const Group& group : groups) {
        append(body, Bytes(kElementSize));  // the overall status
        for (const Element& each : group.elements) append(body, statusOf(each, group.type));
    }
    return body;
}

Bytes SesEnclosure::elementDescriptors() const {
    Bytes body;
    for (const Group& group : groups) {
        append(body, descriptorOf(""));  // the overall descriptor
        for (const Element& each : group.elements) append(body, descriptorOf(each.descriptor));
    }
    return body;
}

Bytes SesEnclosure::additionalStatus() const {
    constexpr std::uint8_t kSas = 0x06, kFibreChannel = 0x00, kIndexPresent = 0x10, kOnePhy = 1;
    constexpr Field kLength = u8(1);

    Bytes body;
    // The element index counts the elements of every type, but not the overall ones.
    std::uint8_t index = 0, position = 0;
    for (const Group& group : groups) {
        if (!isSlot(group.type)) {
            index += group.elements.size();
            continue;
        }
        for (const Element& slot : group.elements) {
            const std::uint8_t protocol = slot.sas ? kSas : kFibreChannel;
            const std::uint8_t indexed = protocol | kIndexPresent, bay = firstBay + position;
            // The longer form carries the element index and the bay. With the 28-byte phy
            // descriptor it makes 36 bytes, the short form 32; the length leaves out the first
            // two, so it says 34 or 30.
            Bytes descriptor = reportsBays ? Bytes{indexed, 0, 0, index, kOnePhy, 0, 0, bay}
                                           : Bytes{protocol, 0, kOnePhy, 0};
            append(descriptor, phyDescriptor(slot, sasAddress));
            put(descriptor, kLength, descriptor.size() - kLength.offset - kLength.size);
            append(body, descriptor);
            ++index;
            ++position;
        }
    }
    return body;
}

// Reading changes the state: with the default of two polls, the first two reads after the last
// piece say "storing" and the third gives the final status.
Bytes SesEnclosure::downloadStatus() {
    constexpr std::size_t kSize = 16;
    constexpr Field kStatus = u8(2);
    Bytes descriptor(kSize);
    put(descriptor, kStatus, pollsLeft_ > 0 ? kStoring : download.status);
    if (pollsLeft_ > 0) --pollsLeft_;
    return descriptor;
}

Reply SesEnclosure::send(const Bytes& page) {
    const std::uint8_t code = get(page, kPageCode);
    // A sent page must be listed, carry the current generation and state its true length. A host
    // that still uses the generation of an older configuration is refused here.
    if (std::ranges::count(pages, code) == 0 || get(page, kGeneration) != generation ||
        get(page, kPageLength) + kLengthCountsFrom != page.size()) {
        return sense::invalidParameter();
    }
    switch (code) {
        case kEnclosurePage: return control(page, &Element::control);
        case kArrayPage: return control(page, &Element::arrayControl);
        // The command succeeds even if the piece is rejected; the host learns of that from the
        // status page.
        case kMicrocodePage: takePiece(page); return success();
        default: return sense::invalidParameter();
    }
}

Reply SesEnclosure::control(const Bytes& page, Bytes Element::*target) {
    // Checked before the walk, so that a page of the wrong size changes no element and each offset
    // below lies within the page.
    if (page.size() != kHeaderSize + elementStatus().size()) return sense::invalidParameter();
    std::size_t offset = kHeaderSize;
    for (Group& group : groups) {
        offset += kElementSize;  // the overall control element
        for (Element& each : group.elements) {
            // Elements without the select bit keep what was last written to them.
            if (page[offset] & kSelect) each.*target = slice(page, offset, kElementSize);
            offset += kElementSize;
        }
    }
    return success();
}

void SesEnclosure::takePiece(const Bytes& page) {
    constexpr Field kMode = u8(8), kBuffer = u8(11), kOffset = be32(12), kImageLength = be32(16),
                    kPieceLength = be32(20);
    constexpr std::size_t kPiece = 24;
    constexpr std::uint8_t kWithOffsetsSaveAndActivate = 7;
    const std::uint64_t offset = get(page, kOffset), length = get(page, kPieceLength);
    const std::uint64_t imageLength = get(page, kImageLength);

    // Offset 0 starts a new download at any time. Clearing must precede the check below, which
    // accepts a piece only where the collected image ends.
    if (offset == 0) partialImage_.clear();
    // The page may be longer than the piece, because its size must be a multiple of 4: a 5-byte
    // piece ends at byte 29 and is padded to 32. A rejected piece is not added, so one with a
    // later offset can be sent again.
    if (get(page, kMode) != kWithOffsetsSaveAndActivate || offset != partialImage_.size() ||
        offset + length > imageLength || kPiece + length > page.size() || page.size() % 4 != 0) {
        download.status = kDownloadError;
        return;
    }
    append(partialImage_, slice(page, kPiece, length));
    download.status = kAwaitingPieces;
    // An image of 6000 bytes in pieces of 4096 waits after the first and is complete after the
    // second, which brings 1904. The image is filed under the buffer ID of that last piece.
    if (partialImage_.size() < imageLength) return;

    download.images[get(page, kBuffer)] = partialImage_;
    download.status = download.finalStatus;
    pollsLeft_ = download.storingPolls;
}

}  // namespace sim
