// MebraLibPlugin: alarms, identify lights and raw enclosure control.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/enclosure/elements/SESElement.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"

Ret MebraLibPlugin::setAlarmState(const Addr& addrIN, EnumAlarmState stateIN) {
    return forwardTo<Adapter, Enclosure, SES2EnclosureDevice>(
        "MebraLib::setAlarmState()", addrIN,
        [&](auto& owner) { return owner.setAlarmState(stateIN); });
}

Ret MebraLibPlugin::getAlarmState(const Addr& addrIN, EnumAlarmState& stateOUT) {
    return forwardTo<Adapter>("MebraLib::getAlarmState()", addrIN, [&](Adapter& adapter) {
        stateOUT = adapter.getAlarmState();
        return Ret();
    });
}

Ret MebraLibPlugin::identifyDevice(const Addr& addrIN, EnumIdentifyOption optionIN) {
    return forwardTo<PhysicalDevice, LogicalDrive, Channel>(
        "MebraLib::identifyDevice()", addrIN,
        [&](auto& target) { return target.identifyDevice(optionIN == EnumIdentifyOption::On); });
}

Ret MebraLibPlugin::setSesControlBytes(const Addr& addrIN, unsigned char byte0IN,
                                       unsigned char byte1IN, unsigned char byte2IN,
                                       unsigned char byte3IN) {
    return forwardTo<SES2EnclosureDevice, SESElement>(
        "MebraLib::setSesControlBytes()", addrIN,
        [&](auto& target) { return target.setControlBytes(byte0IN, byte1IN, byte2IN, byte3IN); });
}
