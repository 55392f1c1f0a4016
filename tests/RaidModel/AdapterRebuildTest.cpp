/*
 * Feeds short XML texts to the parser and checks the objects that come out of them. Probe builds a
 * single controller and opens protected parts of Adapter to the tests, while Rebuilt supplies
 * controllers with channels, drives and logical drives below them. Where the written form matters,
 * documentOf turns an object back into XML. Many texts lack attributes or closing tags, so the
 * checks also fix what an incomplete document yields.
 */
#include <gmock/gmock.h>

#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/channel/SATAChannel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/sas/SASConnector.h"
#include "foundation/xml/SimpleXmlException.h"
#include "tests/RaidModel/Rebuilt.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;

// A controller rebuilt from attributes alone, with what only a controller family can see.
struct Probe : Adapter {
    // build takes the attributes of the element the parser stands on, so parseNext has to come
    // first. The text is a member and lives as long as the adapter.
    explicit Probe(const std::string& attributes) : text("<Controller " + attributes + "/>") {
        SimpleXmlParser parser(text.data(), text.size());
        parser.parseNext();
        build(parser);
    }
    using Adapter::longSerialNum, Adapter::properties, Adapter::raidSupportInfo;
    std::string text;
};

TEST(AdapterRebuild, ReadsTheAttributesThatAFamilyAdds) {
    Probe adapter(R"(controllerType="512" controllerID="4" maxGlobalSpares="3" featRaid10="2"
        reservedInEnd="4000000000" deviceName="0123456789012345678901234567890123456789"
        qmaLongSerialNum="2" longSerialNum="1" unattended="T" isClustered="TRUE"
        batTempWarning="true" batReconditionRequired="0" bAutoFailoverEnabled="false")");

    EXPECT_EQ(adapter.getAdapterID(), 4u);
    // Type 512 gives library type 7 through setAdapterType, as AdapterTest shows, but reading
    // controllerType does not derive it. Without a mebralibType attribute it stays None.
    EXPECT_EQ(adapter.getMebraLibType(), EnumMebraLibType::None);
    EXPECT_EQ(adapter.getLimit(Limit::GlobalSpares), 3);
    EXPECT_EQ(adapter.getFeature(FeatureEnum::featRaid10), 2);
    EXPECT_EQ(adapter.getReservedInEnd(), 4'000'000'000u);
    EXPECT_EQ(adapter.properties.deviceName.view(), "0123456789012345678901234567890");
    // qmaLongSerialNum wins although longSerialNum comes later in the text.
    EXPECT_EQ(adapter.longSerialNum, 2u);
    // The flags do not share one spelling of true. "T" sets unattended and "true" sets
    // batTempWarning, while "TRUE" leaves isClustered false and "0" still sets
    // batReconditionRequired.
    EXPECT_TRUE(adapter.isUnattended());
    EXPECT_FALSE(adapter.properties.isClustered);
    EXPECT_TRUE(adapter.properties.batTempWarning);
    EXPECT_TRUE(adapter.properties.batReconditionRequired);
    EXPECT_FALSE(adapter.properties.autoFailoverEnabled);
}

// Two hex digits make one byte, and the first pair is the lowest byte of the number, so
// "01000000000000f5" becomes 0xf500000000000001.
TEST(AdapterRebuild, ExpanderAddressesKeepTheirByteOrder) {
    const std::string a = "01000000000000f5", b = "ab00000000000050";
    const std::uint64_t first = 0xf500000000000001, second = 0x50000000000000ab;
    // An address that is missing or too short, such as "0102", reads as 0 and is left out when
    // written, without a comma in its place. Text after the second address is ignored.
    const struct {
        std::string read;
        AdapterProperties::Expanders addresses;
        std::string written;
    } cases[] = {
        {a, {first, 0}, a},
        {a + "," + b, {first, second}, a + "," + b},
        {a + "," + b + "," + std::string(300, 'f'), {first, second}, a + "," + b},
        {"0102," + b, {0, second}, b},
        {a + ",", {first, 0}, a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        const Probe adapter("onBoardExpanders='" + c.read + "'");
        EXPECT_EQ(adapter.properties.onBoardExpanders, c.addresses);
        EXPECT_THAT(documentOf(adapter), EndsWith(" onBoardExpanders=\"" + c.written + "\"/>\n"));
    }
}

TEST(AdapterRebuild, ListsTheOfferedRaidLevelsAndTheirMigrations) {
    using enum EnumRaidLevel;
    const Probe adapter(R"(minStripeSize="16" maxStripeSize="64" featRaid5="0"
        maxDedicatedSparesPerLogicalDrive="2" featRaid1="1" maxRaid1Members="9"
        featMorphRaid1ToRaid5EE="1" featMorphRaid1ToRaid5="1" featRaid0="1" maxRaid0Members="8"
        featExpandRaid0="1" featMorphRaid0ToRaid5="1" featMorphRaid0ToRaid5EE="1" featRaid6RS="1"
        maxRaid6Members="12" featMorphRaid6RSToRaid5EE="1" featMorphRaid6RSToSpannedVolume="1")");

    // An entry holds the level, the stripe size range, the member range, the dedicated spares and
    // the migration targets. Raid5 is absent because its flag is 0, while SimpleVolume needs no
    // flag. Raid1 stays at exactly 2 members although maxRaid1Members is 9. featExpandRaid0 makes
    // Raid0 a target of itself. The order of targets is checked too, and it differs from the order
    // of the attributes.
    EXPECT_THAT(adapter.raidSupportInfo,
                ElementsAre(RaidSupportInfo{Raid0, 16, 64, 2, 8, 0, {Raid0, Raid5EE, Raid5}},
                            RaidSupportInfo{Raid1, 1, 1, 2, 2, 2, {Raid5, Raid5EE}},
                            RaidSupportInfo{SimpleVolume, 1, 1, 1, 1, 0, {}},
                            RaidSupportInfo{Raid6RS, 16, 64, 4, 12, 2, {EnumRaidLevel{13}}}));
}

TEST(AdapterRebuild, FindsLogicalDrivesInsideConfigAndLinksTheirSpares) {
    // The spare comes before the logical drives it names, so linking has to wait until those are
    // read. The extra LogicalDrive end tag changes nothing.
    const Rebuilt rebuilt(R"(<System><Controller mebralibType="7" controllerID="1">
        <Channel typeName="VelkSASChannel" channelID="2">
            <HardDrive deviceID="5" size="1000" spareType="2" assignedTo="1,3"/>
        </Channel>
        <Config><LogicalDrive logicalDriveID="1"/><LogicalDrive logicalDriveID="2"/></Config>
        </LogicalDrive></Controller></System>)");
    const Adapter& adapter = rebuilt.adapter();
    HardDrive* spare = adapter.getHardDrive(0);

    // One channel and two logical drives: Config hands its logical drives to the adapter and makes
    // no child itself.
    ASSERT_EQ(adapter.getChildCount(), 3);
    EXPECT_EQ(spare->getAddr(), Addr::ofDevice(1, 2, 5));
    EXPECT_EQ(spare->getAssignedLogicalDrive(0), adapter.getLogicalDrive(0));
    // The spare is assigned to 1 and 3, but no logical drive has ID 3.
    EXPECT_EQ(spare->getAssignedLogicalDrive(1), nullptr);
    EXPECT_EQ(adapter.getLogicalDrive(0)->getAssignedSpare(0), spare);
    // The text holds no Chunk, so this child was made by linking the spare.
    EXPECT_EQ(adapter.getLogicalDrive(0)->getChildCount(), 1);
    EXPECT_EQ(adapter.getLogicalDrive(1)->getChildCount(), 0);
}

TEST(AdapterRebuild, ASpareOfTwoLogicalDrivesKeepsAChunkForEach) {
    // The two chunks of the spare share channel, device and chunk ID.
    const auto chunk = [](const char* consumer) {
        // Sector 128 plus 872 sectors ends at 1000, the size of the drive. consumerLogicalID alone
        // tells the two chunks apart.
        return std::string(R"(<Chunk mebralibType="7" controllerID="0" channelID="0" deviceID="2" )"
                           R"(chunkID="128" startSector="128" numSectors="872" chunkType="3" )") +
               "consumerLogicalID=\"" + consumer + "\"/>";
    };
    const Rebuilt rebuilt(R"(<System><Controller mebralibType="7" controllerID="0">
        <Channel typeName="VelkSASChannel" channelID="0">
            <HardDrive mebralibType="7" controllerID="0" channelID="0" deviceID="2" size="1000"
                state="4" spareType="2" assignedTo="3,5">)" +
                          chunk("3") + chunk("5") + R"(</HardDrive></Channel>
        <Config><LogicalDrive mebralibType="7" controllerID="0" logicalDriveID="3">)" +
                          chunk("3") +
                          R"(</LogicalDrive>
            <LogicalDrive mebralibType="7" controllerID="0" logicalDriveID="5">)" +
                          chunk("5") + "</LogicalDrive></Config></Controller></System>");
    const Adapter& adapter = rebuilt.adapter();
    HardDrive* spare = adapter.getHardDrive(0);
    LogicalDrive* three = adapter.getLogicalDrive(0);
    LogicalDrive* five = adapter.getLogicalDrive(1);

    std::vector<LogicalDrive*> consumers;
    for (RaidObject* child : spare->children()) {
        consumers.push_back(objectCast<Chunk>(child)->getConsumer());
    }
    EXPECT_THAT(consumers, ElementsAre(three, five));
    for (LogicalDrive* drive : {three, five}) {
        // One child means that linking the spare uses the chunk read from the text and does not
        // add a second.
        ASSERT_EQ(drive->getChildCount(), 1);
        EXPECT_EQ(objectCast<Chunk>(drive->children().front())->getProviderHardDrive(), spare);
        EXPECT_EQ(drive->getAssignedSpare(0), spare);
    }
}

TEST(AdapterRebuild, OnlySASChannelsTakeSES2Enclosures) {
    const std::string devices = R"(<Enclosure deviceID="1"/><SESEnclosureDevice deviceID="2"/>)";
    const Rebuilt rebuilt("<Controller><Channel typeName='SATAChannel' channelID='0'>" + devices +
                          "</Channel><Channel typeName='SASChannel' channelID='1'>" + devices +
                          "</Channel><Channel typeName='FibreChannel'>" + devices + "</Channel>");
    const Adapter& adapter = rebuilt.adapter();

    // typeName picks the class of a channel. FibreChannel is not rebuilt, and its enclosures are
    // dropped with it.
    ASSERT_EQ(adapter.getChildCount(), 2);
    EXPECT_EQ(adapter.getSATAChannel(0)->getChildCount(), 1);
    EXPECT_NE(adapter.getSATAChannel(0)->getEnclosure(0), nullptr);
    EXPECT_NE(adapter.getSES2EnclosureDevice(0), nullptr);
    EXPECT_EQ(adapter.getSES2EnclosureDevice(0),
              adapter.getSASChannel(0)->getSES2EnclosureDevice(0));
    EXPECT_EQ(adapter.getOtherPhysicalDevice(0), nullptr);
}

TEST(AdapterRebuild, ConnectorWritesEachIDOnce) {
    const Rebuilt rebuilt(R"(<Controller><SASConnector channelID="1" deviceID="2" laneID="3"
        phyID="4" connectorType="5" connectorName="CN0"/></Controller>)");
    // phyID is set and stands before laneID here, whereas the connector without IDs in
    // ConfigurationDocumentTest writes it after SASaddress. The missing connectorID shows as
    // 2147483647, the mark of an unset number.
    EXPECT_EQ(documentOf(*rebuilt.adapter().getSASConnector(0)),
              R"(<SASConnector typeName="SASConnector" attachmentType="none" channelID="1" )"
              R"(deviceID="2" phyID="4" laneID="3" SASaddress="" connectorID="2147483647" )"
              R"(connectorType="5" connectorName="CN0"/>)"
              "\n");
}

TEST(SystemRebuild, KeepsTheControllersReadBeforeAnException) {
    std::string text = R"(<System><Controller controllerID="0"/><Controller controllerID="1"/>
        <Controller controllerID=2/></System>)";
    SimpleXmlParser parser(text.data(), text.size());
    PlainSystem root;
    // The unquoted value makes the parser throw at the third controller, when the first two
    // already belong to root.
    EXPECT_THROW(root.buildChildren(parser), SimpleXmlException);
    ASSERT_EQ(root.getNumAdapters(), 2u);
    EXPECT_EQ(root.getAdapter(1)->getAdapterID(), 1u);
}

TEST(AdapterRebuild, StrayEndTagsMakeNoObjects) {
    const Rebuilt rebuilt(R"(<Controller></SASPhy><Channel typeName="SASChannel"></HardDrive>
        <HardDrive></SASPhy></Chunk></HardDrive></Channel><LogicalDrive></Chunk></LogicalDrive>)");
    std::vector<RaidObject*> nodes;
    rebuilt.adapter().getChildren(nodes, true, true);
    // A stray end tag does not end the element around it, so what follows is still read. Nodes are
    // listed parent first, in document order.
    EXPECT_THAT(nodes,
                ElementsAre(rebuilt.adapter().getChannel(0), rebuilt.adapter().getHardDrive(0),
                            rebuilt.adapter().getLogicalDrive(0)));
}

}  // namespace
