#include "velk/enclosure/EnclosureRound.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "RaidModel/Interface/enclosure/pages/SESSlotDescriptor.h"
#include "RaidModel/Interface/enclosure/pages/SESTypeHeader.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "transport/enclosures/ZyrSES2Command.h"
#include "transport/enclosures/ZyrSafteCommand.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/DriveIdentity.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/DeviceTexts.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkEnclosure.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"

namespace {

constexpr std::string_view kNoAddress = "0000000000000000";

/// The first 16 digits, as a slot and a drive's phy both give them.
std::string_view addressOf(std::string_view text) { return text.substr(0, kNoAddress.size()); }

/// Whether `fresh` is the page `code` in the layout of the page that the build stored.
bool keepsLayout(ByteView fresh, EnumSESPageCodes code, const Buffer& built) {
    return SESPage(fresh).is(code) &&
           SESPage(fresh).generationCode() == SESPage(built.view()).generationCode();
}

EnclosureRound::SASSlots slotsIn(SESTypeHeaders headers, ByteView page) {
    using enum SESElementType;
    EnclosureRound::SASSlots slots;
    SESSlotDescriptorReader descriptors(page);
    std::uint32_t elementIndex = 0, devices = 0, arrayDevices = 0;
    for (const auto& header : headers) {
        descriptors.skipOverallDescriptor();
        for (std::size_t i = 0; i < header.possibleElements; ++i, ++elementIndex) {
            const bool isDevice = header.type() == DeviceSlot;
            if (!isDevice && header.type() != ArrayDeviceSlot) continue;
            auto& positions = isDevice ? slots.device : slots.arrayDevice;
            const std::uint32_t position = isDevice ? devices++ : arrayDevices++;

            const SESSlotDescriptor slot = descriptors.forSlot(elementIndex);
            if (!slot.isSAS()) continue;
            for (std::uint32_t phy = 0; phy < slot.phyCount(); ++phy) {
                const SESIdentifier address = identifierText(slot.phy(phy).address().be64(0));
                // Empty slots and unused ports report zeros.
                if (address.view() != kNoAddress) positions[std::string(address.view())] = position;
            }
        }
    }
    return slots;
}

std::uint32_t lastOf(const std::unordered_map<std::string, std::uint32_t>& positions,
                     const PhysicalDevice& drive) {
    std::optional<std::uint32_t> last;
    for (std::uint32_t i = 0; i < drive.getNumSASPhys(); ++i) {
        const auto slot =
            positions.find(std::string(addressOf(drive.getSASPhy(i)->getSASAddress())));
        if (slot != positions.end()) last = std::max(last.value_or(0), slot->second);
    }
    return last.value_or(MAX_LONG);
}

/// A SAS address from the two words in which a device record or a drive's WWN holds its bytes.
std::uint64_t addressWords(std::uint32_t first, std::uint32_t second) {
    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
    const MutableByteView view(bytes);
    view.setLe32(0, first);
    view.setLe32(sizeof first, second);
    return ByteView(bytes.data(), bytes.size()).be64(0);
}

std::uint32_t lastAt(const std::unordered_map<std::string, std::uint32_t>& positions,
                     const std::string& address) {
    const auto slot = positions.find(address);
    return slot == positions.end() ? MAX_LONG : slot->second;
}

/// The address that the drive had when the tree was built: its own, or else the one that the
/// device list gave it then. 0 if it had none.
std::uint64_t builtAddressOf(const VelkHardDrive& drive) {
    if (const std::uint64_t own = addressWords(drive.getWWN0(), drive.getWWN1()); own != 0) {
        return own;
    }
    ZyrDeviceDef record;
    const Channel* channel = drive.getChannel();
    if (!channel ||
        !drive.controller().getDeviceDef(channel->getChannelID(), drive.getDeviceID(), 0, record)) {
        return 0;
    }
    return addressWords(record.getSD_WorldWideID0(), record.getSD_WorldWideID1());
}

/// The port path of the drive's channel that ends in `id`.
_LDTree portWithID(const VelkHardDrive& drive, std::uint32_t id) {
    const _LDTree own = drive.getPhysicalPath();
    _LDTree port;
    port.append(own.elements().sub(0, own.count() - 1));
    const std::uint8_t last = static_cast<std::uint8_t>(id);
    port.append(ByteView(&last, sizeof last));
    return port;
}

/// Whether the drive at `port` gives the serial number that the tree has for `drive`; nothing
/// where that cannot be told: the tree has none, or one that the page does not give, or the drive
/// at the port gives none.
std::optional<bool> provesToBe(const VelkHardDrive& drive, const _LDTree& port) {
    constexpr std::string_view kNoSerialNumber = "none";
    const std::string_view known = drive.getSerialNumber(), vendor = drive.getVendor();
    if (known.empty() || known == kNoSerialNumber || DeviceTexts::keepsInquiryNumbers(vendor)) {
        return std::nullopt;
    }
    const std::string read =
        DeviceTexts::serialNumberFromPage(vendor, identityAt(drive.getAdapterID(), port));
    if (read.empty()) return std::nullopt;
    return read == known;
}

}  // namespace

EnclosureRound::EnclosureRound() = default;
EnclosureRound::~EnclosureRound() = default;

std::optional<std::uint32_t> EnclosureRound::busIDOf(const VelkHardDrive& drive) {
    const auto [known, isNew] = busIDs_.try_emplace(&drive);
    if (isNew) known->second = placeOf(drive);
    return known->second;
}

// A unit of its own follows the drive. A member's path follows whichever drive fills that place in
// the array, which after a spare took over, or a rebuild onto another drive, is not this one: there
// the drive must prove itself by its serial number, where the ID leads or else at its own port. So
// must a spare that the housekeeping has put in since the build, which has no unit left.
std::optional<std::uint32_t> EnclosureRound::placeOf(const VelkHardDrive& drive) {
    // A SAS controller is not asked for true IDs: its device list gives the drive's ID now, by the
    // address that goes with the drive, and on the channel that the tree has it on.
    if (isOnSAS(drive)) {
        const std::optional<ListedPlace> place = listedPlaceOf(drive);
        if (!place || place->channel != drive.getChannel()->getChannelID()) return std::nullopt;
        return place->deviceID;
    }

    const std::optional<std::uint32_t> id = drive.controller().trueIDAt(drive.getLogicalPath());
    if (!isMember(drive)) return id;
    if (id) {
        // A member in service whose drive tells no serial number stays where its place leads.
        const bool isInService = drive.getState() != EnumPhysicalDeviceState::Failed;
        if (provesToBe(drive, portWithID(drive, *id)).value_or(isInService)) return id;
    }
    const _LDTree ownPort = drive.getPhysicalPath();
    if (provesToBe(drive, ownPort).value_or(false)) return ownPort.element(ownPort.count() - 1);
    return std::nullopt;
}

VelkHardDrive* EnclosureRound::driveAt(const PhysicalDevice& enclosure, std::uint32_t busID) {
    const Placed& drives = placed(enclosure);
    const auto found = drives.byBusID.find(busID);
    return found == drives.byBusID.end() ? nullptr : found->second;
}

bool EnclosureRound::placesEveryDriveOf(const PhysicalDevice& enclosure) {
    return placed(enclosure).isWhole;
}

const EnclosureRound::Placed& EnclosureRound::placed(const PhysicalDevice& enclosure) {
    const Channel* channel = enclosure.getChannel();
    const auto [known, isNew] = byChannel_.try_emplace(channel);
    Placed& drives = known->second;
    for (std::uint32_t i = 0; isNew && channel && channel->getHardDrive(i); ++i) {
        auto* drive = objectCast<VelkHardDrive>(channel->getHardDrive(i));
        if (!drive) continue;
        const std::optional<std::uint32_t> id = busIDOf(*drive);
        if (!id) {
            drives.isWhole = false;
            continue;
        }
        const auto [entry, isFirst] = drives.byBusID.try_emplace(*id, drive);
        if (!isFirst) {
            entry->second = nullptr;
            drives.isWhole = false;
        }
    }
    return drives;
}

// The list gives each device's address, which goes with the drive wherever it is cabled, and which
// tells apart drives of several channels that have one ID. A drive without one cannot be found: a
// SAS controller is asked for no true ID.
std::optional<std::uint32_t> EnclosureRound::sataPortOf(const VelkHardDrive& drive) {
    const std::optional<ListedPlace> place = listedPlaceOf(drive);
    if (!place) return std::nullopt;
    return place->port;
}

std::optional<EnclosureRound::ListedPlace> EnclosureRound::listedPlaceOf(
    const VelkHardDrive& drive) {
    const std::uint64_t address = builtAddressOf(drive);
    if (address == 0) return std::nullopt;
    const Listed& list = listed(drive.controller());
    const auto found = list.byAddress.find(address);
    return found == list.byAddress.end() ? std::nullopt : found->second;
}

const EnclosureRound::Listed& EnclosureRound::listed(const VelkAdapter& adapter) {
    if (listed_) return *listed_;
    Listed& list = listed_.emplace();
    adapter.readDeviceDefsAgain([&](const ZyrDeviceDef& record) {
        const ListedPlace place{.channel = static_cast<std::uint32_t>(record.getSD_Channel()),
                                .deviceID = static_cast<std::uint32_t>(record.getSD_Device()),
                                .port = record.getSD_PortNumber()};
        const std::uint64_t address =
            addressWords(record.getSD_WorldWideID0(), record.getSD_WorldWideID1());
        if (address == 0) return;
        const auto [known, isNew] = list.byAddress.try_emplace(address, place);
        if (!isNew && known->second != place) known->second.reset();
    });
    return list;
}

std::optional<SES2EnclosureDevice::SlotPositions> EnclosureRound::sataSlotsIn(
    const VelkSES2EnclosureDevice& enclosure, const VelkHardDrive& drive) {
    using enum EnumSESPageCodes;
    const std::uint64_t address = builtAddressOf(drive);
    if (address == 0 || !enclosure.supportsDiagnosticPage(AdditionalElementStatus)) {
        return std::nullopt;
    }
    // A page that it offers but does not give now, or gives empty, places no drive.
    const SASSlots* slots = sasSlots(enclosure);
    if (!slots) return SES2EnclosureDevice::SlotPositions{};
    if (slots->device.empty() && slots->arrayDevice.empty()) return std::nullopt;
    const std::string text(identifierText(address).view());
    return SES2EnclosureDevice::SlotPositions{.device = lastAt(slots->device, text),
                                              .arrayDevice = lastAt(slots->arrayDevice, text)};
}

ZyrSafteCommand* EnclosureRound::safteRecords(const VelkEnclosure& enclosure) {
    const auto [records, isNew] = safte_.try_emplace(&enclosure);
    if (!isNew && !records->second) return nullptr;  // it did not answer in this round

    // A request that failed repeats its failure, so one that failed after it had read the records,
    // as a light that was not taken, is made anew. The old one stays, for a caller further up may
    // still be reading its records.
    if (isNew || !records->second->isCommandOK()) {
        if (records->second) retired_.push_back(std::move(records->second));
        records->second = enclosure.readRecords();
        if (!records->second->isCommandOK()) records->second.reset();
    }
    return records->second.get();
}

ZyrSafteCommand* EnclosureRound::safteSlots(const VelkEnclosure& enclosure) {
    ZyrSafteCommand* records = safteRecords(enclosure);
    if (!records) return nullptr;
    // A request made anew since has not read them.
    const auto [readBy, isNew] = slotsReadBy_.try_emplace(&enclosure, nullptr);
    if (isNew || (readBy->second && readBy->second != records)) {
        readBy->second = succeeded(records->readSlotStatus()) ? records : nullptr;
    }
    return readBy->second ? records : nullptr;
}

std::optional<ByteView> EnclosureRound::statusPage(const VelkSESEnclosureDevice& enclosure) {
    const auto [page, isNew] = statusPages_.try_emplace(&enclosure);
    if (isNew) {
        Buffer fresh;
        const bool read = enclosure.pageRequest().getEnclosureStatusPage(fresh);
        if (read && keepsLayout(fresh.view(), EnumSESPageCodes::EnclosureStatus,
                                enclosure.getStatusPage())) {
            page->second = std::move(fresh);
        }
    }
    if (!page->second) return std::nullopt;
    return page->second->view();
}

const EnclosureRound::SASSlots* EnclosureRound::sasSlots(const VelkSES2EnclosureDevice& enclosure) {
    using enum EnumSESPageCodes;
    const auto [slots, isNew] = sasSlots_.try_emplace(&enclosure);
    if (isNew && enclosure.supportsDiagnosticPage(AdditionalElementStatus)) {
        Buffer fresh;
        const bool read = enclosure.pageRequest().getDeviceElementStatusPage(fresh);
        if (read && keepsLayout(fresh.view(), AdditionalElementStatus, enclosure.getStatusPage())) {
            slots->second = slotsIn(enclosure.getTypeDescriptorHeaders(), fresh.view());
        }
    }
    return slots->second ? &*slots->second : nullptr;
}

SES2EnclosureDevice::SlotPositions EnclosureRound::find(const SASSlots& slots,
                                                        const PhysicalDevice& drive) {
    return {.device = lastOf(slots.device, drive), .arrayDevice = lastOf(slots.arrayDevice, drive)};
}
