#include "velk/enclosure/VelkSES2EnclosureDevice.h"

#include "transport/enclosures/ZyrSES2Command.h"
#include "transport/scsi/ZyrInquiry.h"
#include "velk/enclosure/SESPageReads.h"
#include "velk/enclosure/VelkSES2Manager.h"

namespace {

constexpr std::size_t kModelLength = 15;

// The download microcode control page
constexpr std::size_t kSubenclosure = 1, kMode = 8, kBufferID = 11, kOffset = 12, kImageLength = 16,
                      kPieceLength = 20, kPiece = 24;
constexpr std::size_t kAlignment = 4;

}  // namespace

Owned<VelkSES2EnclosureDevice> VelkSES2EnclosureDevice::build(VelkAdapter* adapter,
                                                              Channel* channel,
                                                              std::uint32_t deviceID,
                                                              std::uint32_t lun,
                                                              const _LDTree& path) {
    if (!isListed(adapter, channel, deviceID, lun)) return nullptr;
    const ZyrInquiry inquiry(adapter->getAdapterID(), path, ZyrInquiry::kStandardLength, lun);
    if (!inquiry.isCommandOK()) return nullptr;

    DeviceTexts texts(inquiry, kModelLength);
    texts.serialNumber.clear();
    auto enclosure = makeBare(adapter, channel, deviceID, texts, path);
    if (enclosure) enclosure->readPages();
    return enclosure;
}

void VelkSES2EnclosureDevice::readPages() {
    using enum EnumSESPageCodes;
    ZyrSES2Command request = pageRequest();
    if (!readSupportedPages(request, *this)) return;

    if (listsConfigurationAndStatus(*this)) {
        readConfigurationAndStatus(request, *this);
        Buffer descriptors, slots;
        if (supportsDiagnosticPage(ElementDescriptor) &&
            request.getElementDescriptorPage(descriptors)) {
            setElementDescriptorPage(std::move(descriptors));
        }
        if (supportsDiagnosticPage(AdditionalElementStatus) &&
            request.getDeviceElementStatusPage(slots)) {
            setDeviceElementStatusPage(std::move(slots));
        }
    }
    initSESData();
}

ZyrSES2Command VelkSES2EnclosureDevice::pageRequest() const {
    return ZyrSES2Command(getAdapter()->getAdapterID(), getPath(), ZyrSES2Command::kUsualDataSize,
                          false);
}

Ret VelkSES2EnclosureDevice::identifyDevice(bool on) { return VelkSES2Manager::identify(this, on); }

Ret VelkSES2EnclosureDevice::setAlarmState(EnumAlarmState state) {
    return VelkSES2Manager::setAlarmState(this, state);
}

Ret VelkSES2EnclosureDevice::checkDownloadSupport() const {
    if (!getAdapter() || !isSESDataValid()) return badParameter();
    return supportsDiagnosticPage(EnumSESPageCodes::DownloadMicrocode) ? Ret() : notSupported();
}

Ret VelkSES2EnclosureDevice::sendDownloadMicrocodeControlPage(
    std::uint8_t subenclosure, std::uint8_t mode, std::uint8_t bufferID, std::uint32_t bufferOffset,
    std::uint32_t imageLength, Buffer& piece) {
    if (Ret refusal = checkDownloadSupport(); failed(refusal)) return refusal;

    // The generation code may have moved on since the build, and the enclosure insists on its own.
    ZyrSES2Command request = pageRequest();
    Buffer fresh;
    if (!request.getConfigurationPage(fresh)) return badParameter();
    const SESPage configuration(fresh.view());
    if (!configuration.is(EnumSESPageCodes::Configuration)) return badParameter();

    Buffer buffer((kPiece + piece.Size() + kAlignment - 1) / kAlignment * kAlignment);
    if (buffer.empty()) return Ret(Ret::kResourceFailure);

    const MutableByteView page = buffer.mutableView();
    page.setU8(SESPage::kPageCode, codeOf(EnumSESPageCodes::DownloadMicrocode));
    page.setU8(kSubenclosure, subenclosure);
    page.setBe16(SESPage::kPageLength, page.size() - SESPage::kUncounted);
    page.setBe32(SESPage::kGenerationCode, configuration.generationCode());
    page.setU8(kMode, mode);
    page.setU8(kBufferID, bufferID);
    page.setBe32(kOffset, bufferOffset);
    page.setBe32(kImageLength, imageLength);
    page.setBe32(kPieceLength, piece.Size());
    page.setBytes(kPiece, piece.view());
    return request.sendDownloadMicrocodeControlPage(buffer) ? Ret() : Ret(Ret::kGeneralFailure);
}

Ret VelkSES2EnclosureDevice::getDownloadMicrocodeStatusPage(Buffer& page) {
    if (Ret refusal = checkDownloadSupport(); failed(refusal)) return refusal;

    // A failed read may leave a page code and zeros, which would pass for "no error".
    if (!pageRequest().getDownloadMicrocodeStatusPage(page)) return badParameter();
    return SESPage(page.view()).is(EnumSESPageCodes::DownloadMicrocode) ? Ret() : badParameter();
}
