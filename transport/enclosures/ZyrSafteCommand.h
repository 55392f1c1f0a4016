#pragma once

#include <optional>

#include "RaidModel/Interface/enclosure/safte/SafteConfig.h"
#include "RaidModel/Interface/enclosure/safte/SafteStatus.h"
#include "foundation/Buffer.h"
#include "foundation/FixedText.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Talks SAF-TE to the enclosure processor at the path.
class ZyrSafteCommand : public LinuxZyronaCommand {
public:
    /// With `readNow`, reads the configuration and, if that succeeds, the status. `enclosureVPD` is
    /// the enclosure's vendor, product and revision joined; 27 characters of it are kept.
    ZyrSafteCommand(int adapterID, const _LDTree& path, int dataSize, bool readNow,
                    const char* enclosureVPD);

    /// Switches the light of the slot that holds the device. Sends nothing after a failed request,
    /// whose outcome it repeats; kBadParameter if no slot is known to hold the device.
    Ret identify(bool on, int deviceID);
    /// The same for a slot by its number. Nothing is sent after a failed request.
    Ret identifySlot(bool on, std::uint32_t slot);

    /// `bytes` begin with the SAF-TE write code.
    Ret writeSlotStatus(ByteView bytes);

    /// Makes the slot hash anew; a failure leaves it alone. kBadParameter without the records.
    Ret readSlotStatus();

    /// Changes when the state of any slot does.
    std::uint32_t getSlotHash() const { return slotHash_; }
    /// What the last readSlotStatus() gave for the slot: the status bytes last written to it, then
    /// its state. Empty before one succeeded, and for a slot that it did not cover.
    ByteView slotRecord(std::uint16_t slot) const;

    /// Owned by the command. Null unless it was made with `readNow`; empty where the read failed.
    const SafteConfig* getSafteConfig() const { return records_ ? &records_->config : nullptr; }
    const SafteStatus* getSafteStatus() const { return records_ ? &records_->status : nullptr; }
    const char* getEnclosureVPD() const { return enclosureVPD_.c_str(); }

    /// Read one record again; getRet() has the outcome.
    void initSafteConfig();
    void initSafteStatus();

private:
    struct Records {
        SafteConfig config;
        SafteStatus status;
    };

    static Fields bufferRead(std::uint8_t bufferID, std::size_t length);
    static Fields bufferWrite(ByteView bytes);

    /// How much of a record of `length` bytes this enclosure's processor hands out.
    std::size_t recordLength(std::size_t length) const;

    std::optional<Records> records_;
    std::uint32_t slotHash_ = 0;
    Buffer slotRecords_;
    FixedText<28> enclosureVPD_;
};
