#pragma once

#include <bitset>
#include <string>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads vital product data from the unit at the path. The constructor asks which pages it has, and
/// no other page is ever asked for.
class ZyrInquiryVPD : public LinuxZyronaCommand {
public:
    ZyrInquiryVPD(int adapterID, const _LDTree& path, int lun);

    void init();

    /// One read of `length` bytes, or of as many as the data area holds.
    void getPage(std::uint8_t code, std::uint16_t length);

    bool supportsPage(std::uint8_t code) const { return supportedPages_[code]; }

    /// Printable, without trailing blanks; empty if it cannot be had.
    std::string getUnitSerialNumber();

    /// Empty if it cannot be had. Lasts until the next read.
    ByteView getDeviceIdentificationPage();

    /// Laid in memory as `second`, `first`, the two words repeat the address's eight bytes in their
    /// order. Both are 0 if the answer is false.
    bool getSASAddress(std::uint32_t& first, std::uint32_t& second);

private:
    /// Reads the whole page, or as much of it as the data area holds: in one request where it
    /// has at most 255 bytes. Empty after a failure.
    ByteView readWholePage(std::uint8_t code);

    int lun_;
    std::bitset<UINT8_MAX + 1> supportedPages_;
};
