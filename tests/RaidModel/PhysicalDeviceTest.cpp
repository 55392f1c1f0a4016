#include <gmock/gmock.h>

#include "RaidModel/Interface/device/CDROMDrive.h"
#include "RaidModel/Interface/device/OtherDevice.h"
#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/device/TapeDrive.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "tests/RaidModel/OneController.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using PhysicalDevices = OneController;

constexpr char kEveryAttribute[] =
    R"( deviceID="4" deviceType="1" vendor="V" model="M" serialNumber="S" firmwareLevel="F")"
    R"( fruNumber="U" state="2" maxSpeed="401" negotiatedSpeed="400" wwn0="4294967295" wwn1="1")"
    R"( wwn="0123456789ABCDEF" I_T_nexusLossTime="65535" I_T_nexusLossTimeChangeable="true")"
    R"( interfaceType="1" sataPort="6" sataMultiplierPort="2147483647" unsupportedDeviceReason="9"/>)";

TEST_F(PhysicalDevices, CutLongTextsAndTakeTheirChannelsInterface) {
    const std::string text(300, 'x');
    const TapeDrive tape(&adapter, &channel, 2, text.c_str(), nullptr, text.c_str(), "", nullptr);

    EXPECT_EQ(tape.getVendor(), text.substr(0, 32));
    EXPECT_EQ(tape.getSerialNumber(), text.substr(0, 256));
    EXPECT_STREQ(tape.getModel(), "");
    EXPECT_EQ(tape.getInterfaceType(), EnumChannelType::SAS);
}

TEST_F(PhysicalDevices, WriteTheirWwnLowByteFirstAndTheirTextsAsAscii) {
    PhysicalDevice device;
    device.setWWN0(0x112233A4);
    device.setWWN1(0x0506B700);
    device.setVendor(
        "\xC1\xBC"
        "B\x80hidden");

    const std::string document = documentOf(device);
    EXPECT_THAT(document, HasSubstr(R"( wwn0="287454116" wwn1="84326144" wwn="A433221100B70605")"));
    EXPECT_THAT(document, HasSubstr(R"( vendor="A&lt;B" )"));
    EXPECT_STREQ(device.getVendor(), "A<B");
}

// Device 0 is a real device on a channel: a device without an ID must not pass for it.
TEST_F(PhysicalDevices, MadeWithoutAnIDHaveNone) {
    const PhysicalDevice device;
    const Enclosure enclosure;
    for (const PhysicalDevice* made : {&device, static_cast<const PhysicalDevice*>(&enclosure)}) {
        SCOPED_TRACE(made->typeName());
        EXPECT_EQ(made->getDeviceID(), MAX_LONG);
        EXPECT_THAT(documentOf(*made), Not(HasSubstr("deviceID=")));
    }
}

TEST_F(PhysicalDevices, ReadBackTheirAttributesAndZeroTheAbsentOnes) {
    const TapeDrive tape(&adapter, &channel, parse(std::string("<TapeDrive") + kEveryAttribute));
    EXPECT_THAT(documentOf(tape), HasSubstr(kEveryAttribute));
    EXPECT_EQ(tape.getChannel(), &channel);

    const TapeDrive cutOff(&adapter, &channel,
                           parse(R"(<TapeDrive sataMultiplierPort="3" model="M")"));
    EXPECT_STREQ(cutOff.getModel(), "M");
    EXPECT_THAT(documentOf(cutOff), HasSubstr(R"( state="0" maxSpeed="0" )"));
    EXPECT_THAT(documentOf(cutOff), HasSubstr(R"( sataPort="0" sataMultiplierPort="2147483647" )"));
}

TEST_F(PhysicalDevices, CopyAndAssignmentEachTakeTheirShare) {
    const TapeDrive source(&adapter, &channel, parse(std::string("<TapeDrive") + kEveryAttribute));

    const PhysicalDevice copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.getEnumeratedSetSpeed(), EnumSpeed::SAS3000);
    EXPECT_EQ(copy.getSataPortNumber(), MAX_LONG);
    EXPECT_STREQ(copy.getWWN(), "FFFFFFFF01000000");

    TapeDrive assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(assigned.getInterfaceType(), EnumChannelType::SATA);
    EXPECT_EQ(assigned.getEnumeratedSetSpeed(), EnumSpeed::Unset);

    TapeDrive tapeCopy(source);
    EXPECT_EQ(tapeCopy.getState(), EnumPhysicalDeviceState::Standby);
    EXPECT_EQ(tapeCopy.getWWN0(), 0u);
    EXPECT_FALSE(tapeCopy == source);
    tapeCopy.setStateProperty(source.getState());
    EXPECT_TRUE(tapeCopy == source);
}

TEST_F(PhysicalDevices, GiveRebuiltPhysTheirDeviceID) {
    const CDROMDrive& drive = add(channel, new CDROMDrive(&adapter, &channel, parse(R"(
        <CDROMDrive deviceID="7"><SASPhy phyID="0"/><Odd model="no"/><SASPhy phyID="1"/></CDROMDrive>)")));

    ASSERT_EQ(drive.getNumSASPhys(), 2u);
    EXPECT_EQ(drive.getSASPhy(1)->getAddr(),
              Addr(0, MAX_LONG, MAX_LONG, 1, 7, MAX_I64, MAX_LONG, 1));
    EXPECT_EQ(drive.getSASPhy(2), nullptr);
    EXPECT_STREQ(drive.getModel(), "");
}

TEST_F(PhysicalDevices, OtherDeviceIsNamedAfterItsTypeAndEndsWithItsElement) {
    const std::pair<int, const char*> cases[] = {
        {0, "RemovableDrive"}, {1, "UnknownDevice"},  {2, "Printer"},      {4, "WormDrive"},
        {6, "Scanner"},        {7, "OpticalDrive"},   {8, "MediaChanger"}, {9, "CommDevice"},
        {10, "UnknownDevice"}, {-1, "UnknownDevice"},
    };
    for (const auto& [type, element] : cases) {
        SimpleXmlParser& parser =
            parse("<PhysicalDevice deviceType='" + std::to_string(type) + "'/><Next/>");
        const OtherDevice device(&adapter, &channel, parser);

        EXPECT_STREQ(device.serializedName(), element) << type;
        EXPECT_TRUE(parser.parseNext() && parser.tagIs("Next"));
    }
}

}  // namespace
