#pragma once

#include "RaidModel/Interface/enclosure/pages/SESControlElement.h"
#include "RaidModel/Interface/enclosure/pages/SESTypeHeader.h"
#include "foundation/Buffer.h"

/// An enclosure control or array control page, laid out like the status page that the build read.
/// It starts with no element selected. It must not outlive its enclosure.
class SESControlPage {
public:
    SESControlPage(EnumSESPageCodes code, const auto& enclosure)
        : SESControlPage(code, enclosure.getTypeDescriptorHeaders(),
                         enclosure.getStatusPage().view()) {}

    /// False if the enclosure has more elements than a request can carry, or memory ran out.
    bool isSendable() const { return !page_.empty(); }
    const Buffer& buffer() const { return page_; }

    SESControlElement elementAt(std::size_t offset) { return {page_.mutableView(), offset}; }

    /// Calls `visit(offset, status)` for each single element of a type, in page order.
    void forEach(SESElementType wanted, auto visit) const {
        forEachElement(headers_, [&](SESElementType type, std::size_t offset) {
            if (type == wanted) visit(offset, SESElementStatus(status_.le32(offset)));
        });
    }

private:
    SESControlPage(EnumSESPageCodes code, SESTypeHeaders headers, ByteView status);

    SESTypeHeaders headers_;
    ByteView status_;
    Buffer page_;
};
