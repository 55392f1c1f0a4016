#pragma once

#include "transport/enclosures/ZyrSESCommand.h"

/// Adds the pages that only an SES-2 enclosure has.
class ZyrSES2Command : public ZyrSESCommand {
public:
    ZyrSES2Command(int adapterID, const _LDTree& path, int dataSize, bool readNow);

    bool getDeviceElementStatusPage(Buffer& page) {
        return getPage(Page::AdditionalElementStatus, page);
    }
    bool getDownloadMicrocodeStatusPage(Buffer& page) {
        return getPage(Page::DownloadMicrocode, page);
    }
    bool sendDownloadMicrocodeControlPage(const Buffer& page) {
        return sendPage(Page::DownloadMicrocode, page);
    }

private:
    void traceReceived(int pageCode, std::uint16_t length) const override;
};
