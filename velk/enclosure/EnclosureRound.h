#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "foundation/Buffer.h"

class Channel;
class PhysicalDevice;
class VelkAdapter;
class VelkEnclosure;
class VelkHardDrive;
class VelkSES2EnclosureDevice;
class VelkSESEnclosureDevice;
class ZyrSafteCommand;

/// What the enclosures of a controller, and its drives, say during one call that sets lights.
///
/// Drives trade slots and places behind a built tree, so a light is never set by the pages of the
/// build: each enclosure's pages and each drive's ID on the bus are asked for when first needed,
/// and at most once in the round, however many drives the call lights. A round holds pointers
/// into the tree and must not outlive the call.
class EnclosureRound {
public:
    /// The positions of the slots of an SES-2 enclosure by the SAS addresses they report.
    struct SASSlots {
        std::unordered_map<std::string, std::uint32_t> device, arrayDevice;
    };

    /// Where the controller's device list has a device now.
    struct ListedPlace {
        std::uint32_t channel = 0, deviceID = 0, port = 0;

        bool operator==(const ListedPlace&) const = default;
    };

    EnclosureRound();
    EnclosureRound(const EnclosureRound&) = delete;
    EnclosureRound& operator=(const EnclosureRound&) = delete;
    ~EnclosureRound();

    /// The drive's ID on its bus now. A SAS controller's device list, read once in the round,
    /// gives it by the drive's address. A SCSI or SATA controller is asked at the drive's logical
    /// path, which follows the drive wherever it went; a member, whose path may name the drive
    /// that took its place, must also give its serial number there, or else at its own port.
    /// Nothing if the controller does not tell, or the drive cannot be told from another.
    std::optional<std::uint32_t> busIDOf(const VelkHardDrive& drive);
    /// The drive of the enclosure's channel that has `busID` now; null if none has, or if more
    /// than one says it has. Asks each drive of that channel for its ID.
    VelkHardDrive* driveAt(const PhysicalDevice& enclosure, std::uint32_t busID);
    /// Whether each drive of the enclosure's channel told its ID now, each a different one. Where
    /// one did not, a slot in which driveAt() finds no drive may still hold that one, a failed
    /// drive as well: lights that are set for all drives would darken its fault.
    bool placesEveryDriveOf(const PhysicalDevice& enclosure);
    /// The port of a SATA drive behind a SAS controller now: the one that the controller's device
    /// list, read once in the round, gives the drive's address. Nothing if either cannot be had, or
    /// if the list gives that address more than one port.
    std::optional<std::uint32_t> sataPortOf(const VelkHardDrive& drive);

    /// Where a SATA drive behind a SAS controller is in the enclosure: in the slot that reports the
    /// address that the controller's device list gave the drive, whatever port the slot is wired
    /// to; unset positions where no slot does, or where the enclosure's page of addresses cannot
    /// be read now. Nothing where the enclosure reports no addresses, or the drive has none.
    std::optional<SES2EnclosureDevice::SlotPositions> sataSlotsIn(
        const VelkSES2EnclosureDevice& enclosure, const VelkHardDrive& drive);

    /// A request that has read the SAF-TE configuration and status in this round, and switches a
    /// light by them; null if the enclosure did not answer.
    ZyrSafteCommand* safteRecords(const VelkEnclosure& enclosure);
    /// The same request once it has read the states of the enclosure's slots, once in the round for
    /// the lights and the test for changed slots alike; null if the enclosure did not tell them.
    ZyrSafteCommand* safteSlots(const VelkEnclosure& enclosure);

    /// The enclosure's status page as it is now. Nothing if it cannot be read, or if the
    /// enclosure has been rearranged since the build (its generation code moved on), since the
    /// layout that the tree keeps would then place other elements.
    std::optional<ByteView> statusPage(const VelkSESEnclosureDevice& enclosure);

    /// Where its slots are, by its additional element status page as it is now. Null if that
    /// cannot be read, or the enclosure has been rearranged since the build.
    const SASSlots* sasSlots(const VelkSES2EnclosureDevice& enclosure);
    /// Counted among all slots of each kind, as a control page has them. A drive is in the last
    /// slot that reports the SAS address of one of its phys; unset where it is in none.
    static SES2EnclosureDevice::SlotPositions find(const SASSlots& slots,
                                                   const PhysicalDevice& drive);

private:
    /// The drives of a channel by their IDs on the bus now.
    struct Placed {
        /// Null for an ID that more than one drive gave.
        std::unordered_map<std::uint32_t, VelkHardDrive*> byBusID;
        bool isWhole = true;
    };

    const Placed& placed(const PhysicalDevice& enclosure);
    std::optional<std::uint32_t> placeOf(const VelkHardDrive& drive);

    std::unordered_map<const VelkHardDrive*, std::optional<std::uint32_t>> busIDs_;
    std::unordered_map<const Channel*, Placed> byChannel_;
    /// The controller's device list now, by address; nothing for an address that it gives several
    /// places. Read once in the round.
    struct Listed {
        std::unordered_map<std::uint64_t, std::optional<ListedPlace>> byAddress;
    };
    const Listed& listed(const VelkAdapter& adapter);
    /// Where the list has the drive, by the address that it had at the build; nothing where it has
    /// none, or several.
    std::optional<ListedPlace> listedPlaceOf(const VelkHardDrive& drive);

    /// Unset until read.
    std::optional<Listed> listed_;
    std::unordered_map<const VelkEnclosure*, std::unique_ptr<ZyrSafteCommand>> safte_;
    std::vector<std::unique_ptr<ZyrSafteCommand>> retired_;
    /// The request that read each enclosure's slot states; null where that failed.
    std::unordered_map<const VelkEnclosure*, const ZyrSafteCommand*> slotsReadBy_;
    std::unordered_map<const VelkSESEnclosureDevice*, std::optional<Buffer>> statusPages_;
    std::unordered_map<const VelkSES2EnclosureDevice*, std::optional<SASSlots>> sasSlots_;
};
