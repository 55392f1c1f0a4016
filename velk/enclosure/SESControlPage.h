#pragma once

#include "RaidModel/Interface/enclosure/pages/SESControlElement.h"
#include "RaidModel/Interface/enclosure/pages/SESTypeHeader.h"
#include "foundation/Buffer.h"

/// An enclosure control or array control page, laid out like the status page that the build read.
/// It starts with no element selected. It must not outlive its enclosure.
class SESControlPage {
public:
    SESControlPage(EnumSESPageCodes code, const auto& enclosure)
        : SESControlPage(code, SESTypeHeaders(enclosure.getTypeDescriptorHeaders()),
                         enclosure.getStatusPage().view()) {}
    /// With the elements' status as `status`, a page read later in the layout of the build's,
    /// shows them. It must outlive the control page.
    SESControlPage(EnumSESPageCodes code, const auto& enclosure, ByteView status)
        : SESControlPage(code, SESTypeHeaders(enclosure.getTypeDescriptorHeaders()), status) {}

    /// Whether a request can carry the enclosure's control pages, which is worth knowing before
    /// its pages are read.
    static bool fits(const auto& enclosure) {
        return fits(SESTypeHeaders(enclosure.getTypeDescriptorHeaders()));
    }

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
    static bool fits(SESTypeHeaders headers);

    SESTypeHeaders headers_;
    ByteView status_;
    Buffer page_;
};
