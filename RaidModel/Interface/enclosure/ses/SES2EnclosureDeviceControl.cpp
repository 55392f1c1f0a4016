// Enclosure control pages: the alarm, identify lights and raw control bytes.

#include <array>

#include "RaidModel/Interface/enclosure/elements/SESElement.h"
#include "RaidModel/Interface/enclosure/pages/SESControlElement.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

namespace {

std::optional<std::size_t> alarmOffset(SESTypeHeaders headers) {
    for (std::size_t i = headers.size(); i-- > 0;) {
        if (headers[i].type() != SESElementType::AudibleAlarm) continue;
        if (headers[i].possibleElements == 0) break;
        return elementPageSize(headers.first(i)) + SESElementStatus::kSize;
    }
    return std::nullopt;
}

}  // namespace

Ret SES2EnclosureDevice::setAlarmState(EnumAlarmState state) {
    return sendControl(alarmOffset(types_.headers),
                       [&](SESControlElement alarm) { alarm.requestAlarmState(state); });
}

Ret SES2EnclosureDevice::blinkElement(bool on, SESElement& element) {
    const SESElementType type = element.getType();
    return sendControl(controlOffset(type, [&](auto* child) { return *child == element; }),
                       [&](SESControlElement control) { control.requestIdentify(type, on); });
}

Ret SES2EnclosureDevice::setElementControlBytes(const SESElement* element, std::uint8_t b0,
                                                std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    if (!element) return badParameter();
    const std::array bytes{b0, b1, b2, b3};
    return sendControl(
        controlOffset(element->getType(), [&](auto* child) { return child == element; }),
        [&](SESControlElement control) { control.bytes().setBytes(0, bytes); });
}

Ret SES2EnclosureDevice::setControlBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                         std::uint8_t b3) {
    const SESElement* self = entryAt(elementsOf(SESElementType::Enclosure), 0);
    return self ? setElementControlBytes(self, b0, b1, b2, b3) : notSupported();
}

std::optional<std::size_t> SES2EnclosureDevice::controlOffset(
    SESElementType type, const std::function<bool(const SESElement*)>& isWanted) const {
    // The children of a type are in page order, also where several headers have that type.
    const std::vector<SESElement*> candidates = elementsOf(type);
    std::size_t position = 0;
    std::optional<std::size_t> found;
    forEachElement(types_.headers, [&](SESElementType typeThere, std::size_t offset) {
        if (found || typeThere != type) return;
        const SESElement* child = entryAt(candidates, position++);
        if (child && isWanted(child)) found = offset;
    });
    return found;
}

Ret SES2EnclosureDevice::sendControl(std::optional<std::size_t> offset,
                                     const std::function<void(SESControlElement)>& fill) {
    const std::size_t size = elementPageSize(types_.headers);
    if (!offset || size > SESPage::kMaxSize) return badParameter();

    Buffer buffer(size);
    if (buffer.empty()) return Ret(Ret::kResourceFailure);

    const MutableByteView page = buffer.mutableView();
    page.setU8(SESPage::kPageCode, codeOf(EnumSESPageCodes::EnclosureControl));
    page.setBe16(SESPage::kPageLength, size - SESPage::kUncounted);
    page.setBe32(SESPage::kGenerationCode, SESPage(configurationPage_.view()).generationCode());
    fill(SESControlElement(page, *offset));
    return sendDiagnosticPage(EnumSESPageCodes::EnclosureControl, page.data(), size);
}
