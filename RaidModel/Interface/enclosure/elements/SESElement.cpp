#include "RaidModel/Interface/enclosure/elements/SESElement.h"

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/xml/XmlFields.h"

SESElement::SESElement(std::uint32_t status, std::string descriptor, SESElementType elementType)
    : status(status), descriptor(std::move(descriptor)), elementType(elementType) {}

SESElement::SESElement(SimpleXmlParser& parser) {
    readElement(parser, kTypeName);
    SESElement::build();
}

void SESElement::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    writer->writeULong("status", getStatus());
    writer->writeString("descriptor", descriptor.c_str());
    writer->writeInt("elementType", codeOf(elementType));
}

void SESElement::build() {
    const FieldReader read(attributes);
    read("status", status);
    read("descriptor", descriptor);
    read("elementType", elementType);
    statusIsDecoded_ = attributes.Exists("status");
}

void SESElement::descendantAdded(RaidObject* descendant) {
    descendant->editAddr().setItemID(getItemID());
}

std::uint32_t SESElement::getStatus() const {
    if (elementType != SESElementType::AudibleAlarm || statusIsDecoded_) return status;
    return codeOf(getAlarmStatus(status));
}

EnumAlarmState SESElement::getAlarmStatus(std::uint32_t status) {
    const SESElementStatus alarm(status);
    switch (alarm.code()) {
        case SESStatusCode::OK:
        case SESStatusCode::Critical:
        case SESStatusCode::Noncritical:
        case SESStatusCode::Unrecoverable:
            if (alarm.isDisabled()) return EnumAlarmState::Disabled;
            if (alarm.isMuted()) return EnumAlarmState::Muted;
            return alarm.isSounding() ? EnumAlarmState::Sounding : EnumAlarmState::Enabled;
        case SESStatusCode::Unsupported:
        case SESStatusCode::Unknown:
        case SESStatusCode::NotAvailable:
        case SESStatusCode::NoAccessAllowed: return EnumAlarmState::Disabled;
        default: return EnumAlarmState::None;
    }
}

Ret SESElement::setControlBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                std::uint8_t b3) {
    auto* enclosure = objectCast<SES2EnclosureDevice>(getParent());
    return enclosure ? enclosure->setElementControlBytes(this, b0, b1, b2, b3) : notSupported();
}
