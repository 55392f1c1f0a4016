#include "velk/enclosure/SESControlPage.h"

#include "transport/enclosures/ZyrSESCommand.h"

SESControlPage::SESControlPage(EnumSESPageCodes code, SESTypeHeaders headers, ByteView status)
    : headers_(headers), status_(status) {
    if (!fits(headers) || !page_.Alloc(elementPageSize(headers), false)) return;

    // With the generation code of the build, an enclosure that has been rearranged since refuses
    // the page instead of acting on the wrong elements.
    const MutableByteView page = page_.mutableView();
    page.setU8(SESPage::kPageCode, codeOf(code));
    page.setBe16(SESPage::kPageLength, SESPage(status).pageLength());
    page.setBe32(SESPage::kGenerationCode, SESPage(status).generationCode());
}

bool SESControlPage::fits(SESTypeHeaders headers) {
    return elementPageSize(headers) <= ZyrSESCommand::kUsualDataSize;
}
