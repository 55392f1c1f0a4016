#include "velk/enclosure/EnclosureRound.h"

#include <algorithm>
#include <string_view>

#include "RaidModel/Interface/enclosure/pages/SESSlotDescriptor.h"
#include "RaidModel/Interface/enclosure/pages/SESTypeHeader.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "transport/enclosures/ZyrSES2Command.h"
#include "transport/enclosures/ZyrSafteCommand.h"
#include "velk/controller/VelkAdapter.h"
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

}  // namespace

EnclosureRound::EnclosureRound() = default;
EnclosureRound::~EnclosureRound() = default;

std::optional<std::uint32_t> EnclosureRound::busIDOf(const VelkHardDrive& drive) {
    const auto [known, isNew] = busIDs_.try_emplace(&drive);
    if (isNew) known->second = drive.controller().trueIDAt(drive.getLogicalPath());
    return known->second;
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

std::optional<std::uint32_t> EnclosureRound::sataPortOf(const VelkHardDrive& drive) {
    const std::optional<std::uint32_t> busID = busIDOf(drive);
    if (!busID) return std::nullopt;
    if (!sataPorts_) {
        auto& ports = sataPorts_.emplace();
        drive.controller().readDeviceDefsAgain([&](const ZyrDeviceDef& record) {
            const std::uint32_t port = record.getSD_PortNumber();
            const auto [known, isNew] = ports.try_emplace(record.getSD_Device(), port);
            if (!isNew && known->second != port) known->second.reset();
        });
    }
    const auto port = sataPorts_->find(*busID);
    return port == sataPorts_->end() ? std::nullopt : port->second;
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
