#pragma once

#include "RaidModel/Interface/enclosure/pages/SESCodes.h"
#include "foundation/Buffer.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Fetches and sends the diagnostic pages of the SES enclosure at the path, as raw bytes.
class ZyrSESCommand : public LinuxZyronaCommand {
public:
    /// Sends nothing, whatever `readNow` says. The page getters need kUsualDataSize bytes.
    ZyrSESCommand(int adapterID, const _LDTree& path, int dataSize, bool readNow);

    /// Each answers whether the request succeeded. Either way `page` gets as many bytes as were
    /// asked for: 255 for the list of pages, otherwise kUsualDataSize.
    bool getSupportedDiagnosticPages(Buffer& page) {
        return getPage(Page::SupportedPages, page, kPageListSize);
    }
    bool getConfigurationPage(Buffer& page) { return getPage(Page::Configuration, page); }
    bool getEnclosureStatusPage(Buffer& page) { return getPage(Page::EnclosureStatus, page); }
    bool getElementDescriptorPage(Buffer& page) { return getPage(Page::ElementDescriptor, page); }

    /// Each answers whether the request succeeded. A page longer than the data area is refused.
    bool sendEnclosureControlPage(const Buffer& page) {
        return sendPage(Page::EnclosureControl, page);
    }
    bool sendArrayControlPage(const Buffer& page) { return sendPage(Page::ArrayControl, page); }

    /// getRet() has the outcome. The enclosure takes a sent page's code from its first byte;
    /// `pageCode` is only for the diagnostic lines there.
    void receiveDiagnosticPage(int pageCode, std::uint16_t length);
    void sendDiagnosticPage(int pageCode, const Buffer& page);

protected:
    using Page = EnumSESPageCodes;

    ZyrSESCommand(const char* name, int adapterID, const _LDTree& path, int dataSize);

    bool getPage(Page code, Buffer& page, std::uint16_t length = kUsualDataSize);
    bool sendPage(Page code, const Buffer& page);

    /// If one of `bits` is on, writes "<class> (<operation> <page code>) <what>" and `bytes`.
    void tracePage(Diagnostic bits, const char* operation, int pageCode, const char* what,
                   ByteView bytes) const;

private:
    static constexpr std::uint16_t kPageListSize = 255;

    virtual void traceReceived(int pageCode, std::uint16_t length) const;

    const char* name_;
};
