#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/FixedText.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

class SASPhy;

/// The short form of the port mode page, behind its mode header and block descriptor.
struct QRVX_SAS_SSP_PORT_CONTROL_PAGE0 {
    std::array<std::uint8_t, 20> bytes;
};

/// The Protocol-Specific Port mode page of a SAS drive: its I_T nexus loss time and its phys. The
/// constructor reads all of it; what could not be read answers 0, false or null.
class ZyrProtocolSpecificPort : public LinuxZyronaCommand {
public:
    /// `sasAddress`, in upper-case digits, picks the phy whose speed getCurrentSpeed() gives.
    ZyrProtocolSpecificPort(int adapterID, const _LDTree& path, const char* sasAddress);

    void getCurrentPage0();
    void getChangeablePage0();
    /// The drive saves the page.
    void setCurrentPage0(const QRVX_SAS_SSP_PORT_CONTROL_PAGE0* page);
    /// Reads the phy page with the descriptors of the first `phys` phys, of at most 4: the
    /// command can ask for no more than 255 bytes. A reply that is not one, or has fewer phys,
    /// changes nothing.
    void getCurrentPage1(std::uint8_t phys);

    std::uint16_t getITNexusLossTime() const { return lossTime_.value_or(0); }
    bool getITNexusLossTimeChangeable() const { return changeable_; }

    /// Reads the page again, and writes it back with the new time. Writes nothing if the time is
    /// not changeable or that read fails.
    bool setITNexusLossTime(std::uint16_t time);

    /// The phys whose descriptors were read: those of a drive with more than 4 phys are not all
    /// there. 0 when only the page's head was read.
    int getPhyCount() const;

    /// A phy below getPhyCount(), or null.
    std::unique_ptr<SASPhy> getPhy(std::uint8_t index) const;

    /// An EnumSpeed code: SAS1500, SAS3000 or Unset.
    int getCurrentSpeed() const;

private:
    static constexpr std::size_t kAddressDigits = 16;

    void issueModeSense(std::uint8_t page, std::uint8_t subpage, std::size_t length,
                        const char* title);
    void tracePage0(const char* operation) const;
    ByteView phyPage() const { return {phyPage_.data(), phyPageSize_}; }
    ByteView descriptor(int index) const;

    FixedText<kAddressDigits + 1> sasAddress_;
    std::optional<std::uint16_t> lossTime_;
    bool changeable_ = false;
    std::array<std::uint8_t, UINT8_MAX> phyPage_{};
    std::size_t phyPageSize_ = 0;
};
