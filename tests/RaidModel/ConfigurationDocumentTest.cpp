/*
 * Builds a tree of model objects in code, writes it as XML and compares it with a hand-written
 * document. The same document is then the input for the reverse direction, where it is rebuilt
 * whole, cut short, broken or read while memory runs out. treeWithEveryClass and expectedDocument
 * must therefore change together, since one is the source and the other the result.
 * globalRaidObjectCounter, read before and after, shows whether nodes were left behind.
 */
#include <cstdio>
#include <regex>

#include <gmock/gmock.h>

#include "RaidModel/Interface/RefSystem.h"
#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/channel/SATAChannel.h"
#include "RaidModel/Interface/channel/SCSIChannel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/controller/Config.h"
#include "RaidModel/Interface/device/CDROMDrive.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/device/OtherDevice.h"
#include "RaidModel/Interface/device/TapeDrive.h"
#include "RaidModel/Interface/logical/BasicArray.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/HLogicalDrive.h"
#include "RaidModel/Interface/logical/SpannedArray.h"
#include "RaidModel/Interface/sas/SASConnector.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/xml/SimpleXmlException.h"
#include "tests/RaidModel/Rebuilt.h"
#include "tests/support/FailingAllocations.h"

namespace {

// Returns the child under its own type, so that a call can go on with it or nest in another. The
// parent type is not deduced, which lets a RefSystem convert to a RaidObject pointer.
template <typename Node>
Node* add(RaidObject* parent, Node* child) {
    parent->addChild(child);
    return child;
}

// The size of 5,000,000,000 does not fit in 32 bits, so a narrowed field would show in the
// document.
HardDrive* addDrive(Channel* channel, std::uint32_t id) {
    return add(channel,
               new HardDrive(channel->getAdapter(), channel, id, 5'000'000'000,
                             EnumPhysicalDeviceState::Ready, "V", "M", "S", "F", false,
                             EnumHardDriveCacheMode::Disabled, true, false, false, "U", true));
}

// The device type decides the element name of an OtherDevice: type 8 is written as MediaChanger.
// The plain PhysicalDevice has type 2, which a rebuild turns into a Printer, so both directions
// meet a case of their own.
void addNonDisks(Channel* bus) {
    Adapter* adapter = bus->getAdapter();
    add(bus, new TapeDrive(adapter, bus, 4, "V", "M", "S", "F", "U"));
    add(bus, new CDROMDrive(adapter, bus, 5, "V", "M", "S", "F", "U"));
    add(bus, new OtherDevice(adapter, bus, 6, EnumPhysicalDeviceType{8}, "V", "M", "S", "F", "U"));
    add(bus, new PhysicalDevice(adapter, bus, 8, EnumPhysicalDeviceType{2}, "V", "M", "S", "F",
                                EnumPhysicalDeviceState::Standby, "U"));
}

// The order in which children are added is the order of the elements in expectedDocument. The
// adapter joins root first, and each later object gets a pointer to it.
RefSystem treeWithEveryClass() {
    RefSystem root(new PlainSystem);
    auto* adapter = add(root, new Adapter(EnumAdapterType::Velk, 1, EnumControllerStatus::Okay,
                                          "b1", "f2", "d3", 9, true, 11, 12, 13, 14, 15, 16, 17));
    add(adapter, new AdapterFeatures)->setFeature(FeatureEnum::featRaid1, 1);
    add(adapter, new Config(5));
    add(adapter, new Channel(adapter, 3, EnumChannelType::SCSI, EnumSpeed::Unset));
    addNonDisks(add(adapter, new SCSIChannel(adapter, 0, 7, EnumSpeed::SCSI320)));
    add(adapter, new SATAChannel(adapter, 1, EnumSpeed::SATA1500, 8));

    auto* sas = add(adapter, new SASChannel(adapter, 2, EnumSpeed::SAS3000));
    HardDrive* member = addDrive(sas, 0);
    // Just this drive gets an enclosure and a slot. The spare goes without, so the document shows
    // both a set and an unset pair.
    member->setEnclosureID(2);
    member->setSlotID(6);
    add(member, new SASPhy(1, {.SASaddress = "5000C50000000001", .targetProtocols = 8}));
    HardDrive* spare = addDrive(sas, 1);

    add(adapter, new Array(adapter, 0, 10, 1, 0));
    add(adapter, new BasicArray(adapter, 1, 20, 2));
    add(adapter, new SpannedArray(adapter, 2, 30, 3));

    // Node appears in no parameter and cannot be deduced, so callers have to name it through
    // operator().
    const auto addLogical = [&]<typename Node>(RaidObject* parent, std::int32_t id) {
        return add(parent, new Node(adapter, nullptr, id, EnumLogicalDeviceState::Optimal,
                                    EnumRaidLevel::Raid1, 900, 800, false,
                                    EnumLogicalDriveCacheMode::On, true, false));
    };
    auto* mirror = addLogical.operator()<BasicLogicalDrive>(adapter, 3);
    mirror->setName("data");
    // The chunk ID in the document equals the start sector, 64. This chunk is written below the
    // logical drive alone, not below its hard drive.
    add(mirror,
        new Chunk(member, mirror, 64, 900, EnumChunkType::Data, 1, EnumChunkState::Okay, 0, 2));
    // Makes a chunk that is written below both the spare and the logical drive. It starts at
    // sector 128 and runs to the end of the disk: 5,000,000,000 - 128 = 4,999,999,872 sectors.
    // Coming after the data chunk, it is also listed after it.
    mirror->addAssignedSpare(spare);
    add(addLogical.operator()<HLogicalDrive>(adapter, 4), new LogicalDrive(adapter, 5));

    add(adapter, new SASConnector);
    return root;
}

// Each entry is a pattern and what takes its place.
using Edits = std::initializer_list<std::pair<const char*, const char*>>;

// Edits run in order, so a later pattern also sees the text that earlier ones put in. A pattern
// that matches nothing fails the test, which keeps outdated edits from going unnoticed. All
// matches are replaced, and $ has a special meaning in a replacement.
std::string edited(std::string text, Edits edits) {
    for (const auto& [pattern, replacement] : edits) {
        const std::regex expression(pattern);
        EXPECT_TRUE(std::regex_search(text, expression)) << pattern;
        text = std::regex_replace(text, expression, replacement);
    }
    return text;
}

// Words after an @ stand for the runs of attributes below, and a backslash continues a line.
std::string expectedDocument() {
    // The order of the edits matters. @LINK, @MIRROR and @IDLE contain @UNSET, and @SPARE contains
    // @BASE, so the inner words must be replaced after the outer ones. Joining the lines comes
    // last because the inserted runs are continued lines too. It removes the backslash, the line
    // break and the indentation but leaves the space before the backslash, so one space stands
    // between two attributes. The raw string keeps each backslash and line break as text.
    return edited(
        R"(<System typeName="System" attachmentType="none">
    <Controller typeName="Adapter" @BASE controllerType="512" controllerStatus="0" \
        biosVersion="b1" firmwareVersion="f2" driverVersion="d3" firmwareBootVersion="" \
        physicalSlot="9" unattended="true" maxLogicalDrives="11" maxArrays="12" \
        maxSpannedArrays="13" maxChannels="14" maxID="15" maxDevicesPerArray="16" \
        maxControllers="17" maxJBODs="0" buildNum="0" firmwareBuildNum="0" biosBuildNum="0" \
        driverBuildNum="0" alarmState="0" autoFailoverEnabled="true" sasHDCacheMode="3" \
        sataHDCacheMode="3" defaultLDTaskPriority="0" performanceMode="0" \
        supportedPerformanceModes="0" pmStayAwakeStart="0" pmStayAwakeStop="0" \
        pmSpinupLimitInternal="0" pmSpinupLimitExternal="0" pmUTCtoLocalTimeDiff="0">
        <AdapterFeatures featRaid1="1"/>
        <Config configID="5"/>
        <Channel typeName="Channel" @BASE channelID="3" transferSpeed=@UNSET channelSpeed=@UNSET \
            channelType="0"/>
        <Channel typeName="SCSIChannel" @BASE channelID="0" transferSpeed="7" channelSpeed="7" \
            channelType="0" type="scsi" initiatorID="7">
            <TapeDrive typeName="TapeDrive" @BASE channelID="0" deviceID="4" deviceType="1" \
                @TEXTS state="3" @LINK interfaceType="0" @PORTS/>
            <CDROMDrive typeName="CDROMDrive" @BASE channelID="0" deviceID="5" deviceType="5" \
                @TEXTS state="3" @LINK interfaceType="0" @PORTS/>
            <MediaChanger typeName="OtherDevice" @BASE channelID="0" deviceID="6" deviceType="8" \
                @TEXTS state="3" @LINK interfaceType="0" @PORTS/>
            <PhysicalDevice typeName="PhysicalDevice" @BASE channelID="0" deviceID="8" \
                deviceType="2" @TEXTS state="3" @LINK interfaceType="0" @PORTS/>
        </Channel>
        <Channel typeName="SATAChannel" @BASE channelID="1" transferSpeed="300" \
            channelSpeed="300" channelType="1" type="sata" ports="8"/>
        <Channel typeName="SASChannel" @BASE channelID="2" transferSpeed="401" channelSpeed="401" \
            channelType="4" type="sas">
            <HardDrive typeName="HardDrive" @BASE channelID="2" deviceID="0" deviceType="0" \
                @TEXTS state="1" @LINK interfaceType="4" @PORTS @DISK spareType="0" jbod="false" \
                enclosureID="2" slotID="6">
                <SASPhy typeName="SASPhy" @BASE channelID="2" deviceID="0" phyID="1" \
                    SASaddress="5000C50000000001" initiatorProtocols="0" targetProtocols="8" \
                    attachedPhyID="0" attachedSASaddress="" attachedInitiatorProtocols="0" \
                    attachedTargetProtocols="0" attachedDeviceType="0" negPhyLinkRate="0" \
                    progMinPhyLinkRate="0" progMaxPhyLinkRate="0" hwMinPhyLinkRate="0" \
                    hwMaxPhyLinkRate="0" phyChangeCount="0" virtualPhy="false" pathTimeout="0" \
                    routingType="0"/>
            </HardDrive>
            <HardDrive typeName="HardDrive" @BASE channelID="2" deviceID="1" deviceType="0" \
                @TEXTS state="4" @LINK interfaceType="4" @PORTS @DISK spareType="2" jbod="false" \
                assignedTo="3" enclosureID=@UNSET slotID=@UNSET>
                <Chunk @SPARE/>
            </HardDrive>
        </Channel>
        <Array size="10" freeSpace="1" nestedLevel="0" stripeSize="0"/>
        <Array size="20" freeSpace="2" nestedLevel="1" stripeSize="0"/>
        <Array size="30" freeSpace="3" nestedLevel="2" stripeSize="0"/>
        <LogicalDrive typeName="BasicLogicalDrive" @BASE logicalDriveID="3" @MIRROR @IDLE \
            name="data" @HOST>
            <Chunk typeName="Chunk" @BASE channelID="2" deviceID="0" chunkID="64" \
                consumerLogicalID="3" startSector="64" numSectors="900" reserved="0" group="1" \
                groupPosition="0" groupSize="2" chunkType="0" chunkState="0" startBlock="64" \
                numBlocks="900" groupNum="1"/>
            <Chunk @SPARE/>
        </LogicalDrive>
        <LogicalDrive typeName="HLogicalDrive" @BASE logicalDriveID="4" @MIRROR @IDLE name="" @HOST>
            <LogicalDrive typeName="LogicalDrive" @BASE logicalDriveID="5" state="0" \
                subState=@UNSET raidLevel="0" dataSpace="0" paritySpace="0" blockedAccess="false" \
                writeCacheMode="0" lastDriveInArray="false" @IDLE name="" @HOST/>
        </LogicalDrive>
        <SASConnector typeName="SASConnector" @BASE channelID=@UNSET deviceID=@UNSET \
            laneID=@UNSET SASaddress="" phyID=@UNSET connectorID=@UNSET connectorType=@UNSET \
            connectorName=""/>
    </Controller>
</System>
)",
        {{"@TEXTS", R"(vendor="V" model="M" serialNumber="S" firmwareLevel="F" fruNumber="U")"},
         {"@LINK", R"(maxSpeed=@UNSET negotiatedSpeed=@UNSET wwn0="0" wwn1="0" \
            wwn="0000000000000000" I_T_nexusLossTime="0" I_T_nexusLossTimeChangeable="false")"},
         {"@PORTS", R"(sataPort=@UNSET sataMultiplierPort=@UNSET unsupportedDeviceReason="0")"},
         {"@DISK", R"(size="5000000000" pfaError="false" pfaSupported="true" pfaEnabled="false" \
            writeCacheEnable="1" writeCacheEnableSupported="true" selfTestSupported="false" \
            OSPartition="false")"},
         {"@SPARE", R"(typeName="Chunk" @BASE channelID="2" deviceID="1" chunkID="128" \
            consumerLogicalID="3" startSector="128" numSectors="4999999872" reserved="0" group="0" \
            chunkType="3" chunkState="0" startBlock="128" numBlocks="4999999872" groupNum="0")"},
         {"@MIRROR", R"(state="2" subState=@UNSET raidLevel="1" dataSpace="900" paritySpace="800" \
            blockedAccess="false" writeCacheMode="2" lastDriveInArray="true")"},
         {"@IDLE", R"(OSPartition="false" hasPartition="0" stripeSize="1" osDiskNumber="0" \
            uniqueID="0" taskPriority="0" bTaskInProgress="false" snapshotType="0" \
            raid5EEState=@UNSET numMissingMembers=@UNSET)"},
         {"@HOST", R"(driveLetter="" unixMountPoint="none" pmEnabled="false" pmStandbyTimer="0" \
            pmOffTimer="0" pmVerifyTimer="0" pmState="0" tavroCachePreferredSetting="0" \
            tavroCacheSetting="0")"},
         {"@BASE", R"(attachmentType="none" mebralibType="7" controllerID="1")"},
         {"@UNSET", R"("2147483647")"},
         {"\\\\\n *", ""}});
}

// Needs xmllint on the path: if it is missing, the shell returns a nonzero status and the document
// counts as malformed. pclose closes the pipe, which tells the checker that the input has ended,
// and then waits for its exit status.
bool isWellFormed(const std::string& document) {
    FILE* checker = popen("xmllint --noout -", "w");
    std::fputs(document.c_str(), checker);
    return pclose(checker) == 0;
}

TEST(ConfigurationDocument, IsExactAndWellFormedForEveryClass) {
    // The temporary handle lives until the end of this statement, so the tree is still there while
    // it is written.
    const std::string document = documentOf(*treeWithEveryClass());
    EXPECT_EQ(document, expectedDocument());
    // Comparing texts cannot catch a mistake that the expected document shares, so an outside
    // parser judges it as well.
    EXPECT_TRUE(isWellFormed(document));
}

TEST(ConfigurationDocument, LosesOnlyWhatIsNotReadBackWhenRebuilt) {
    const Rebuilt rebuilt(expectedDocument());
    // Each edit names one loss. Feature flags, configs, arrays, the media changer and the plain
    // channel are not rebuilt, and their lines can be cut whole because each of them is a single
    // line without children. The quotes around H?LogicalDrive limit that edit to typeName values,
    // so element names and BasicLogicalDrive stay as they are. Enclosure and slot are not read
    // back and return to the unset number.
    EXPECT_EQ(
        documentOf(rebuilt.root),
        edited(expectedDocument(), {{R"( *<(AdapterFeatures|Config|Array|MediaChanger) .*\n)", ""},
                                    {R"( *<Channel typeName="Channel".*\n)", ""},
                                    {R"(<PhysicalDevice typeName="PhysicalDevice")",
                                     R"(<Printer typeName="OtherDevice")"},
                                    {R"("H?LogicalDrive")", R"("BasicLogicalDrive")"},
                                    {R"(enclosureID="2" slotID="6")",
                                     R"(enclosureID="2147483647" slotID="2147483647")"}}));
}

TEST(ConfigurationDocument, LastHandleReleasesEveryNode) {
    const std::uint32_t before = globalRaidObjectCounter;
    RefSystem first = treeWithEveryClass();
    RefSystem second = first;
    // The second handle shares the tree, so giving up the first must not free any of it.
    first.Release();
    EXPECT_EQ(documentOf(*second), expectedDocument());
    second.Release();
    EXPECT_EQ(globalRaidObjectCounter, before);
}

TEST(ConfigurationDocument, CutOffAtAnyByteLeavesNoNodeBehind) {
    const std::string document = expectedDocument();
    const std::uint32_t before = globalRaidObjectCounter;
    for (std::size_t length = 0; length < document.size(); ++length) {
        // An allocation of the exact size, so that the sanitizer sees a read past the cut.
        std::vector<char> text(document.begin(), document.begin() + length);
        SimpleXmlParser parser(text.data(), text.size());
        {
            // A text that just stops is no error: buildChildren has to return without an exception
            // and leave a root that can be written. The block destroys root before the counter is
            // compared.
            PlainSystem root;
            root.buildChildren(parser);
            ASSERT_THAT(documentOf(root), testing::StartsWith("<System ")) << length;
        }
        // Stops at the first bad length, as a leak would shift the count for all later ones.
        ASSERT_EQ(globalRaidObjectCounter, before) << length;
    }
}

TEST(ConfigurationDocument, ParserExceptionInAnyElementFreesTheHalfBuiltController) {
    const std::string document = expectedDocument();
    const std::uint32_t before = globalRaidObjectCounter;
    // Each round ends the document inside another self-closing element and gives that element an
    // attribute without quotes. Elements that are not rebuilt, such as Config, are hit as well,
    // since the parser still has to read them.
    for (auto at = document.find("/>"); at != document.npos; at = document.find("/>", at + 1)) {
        std::string text = document.substr(0, at) + " broken=unquoted/>";
        SimpleXmlParser parser(text.data(), text.size());
        PlainSystem root;
        EXPECT_THROW(root.buildChildren(parser), SimpleXmlException) << at;
        // The one object above the starting count is root, which is still alive here. The
        // controller was never finished, so unlike completed ones it is not kept.
        EXPECT_EQ(globalRaidObjectCounter, before + 1) << at;
    }
}

TEST(ConfigurationDocument, IsWholeOrEmptyWhicheverAllocationFails) {
    SKIP_WITHOUT_OWN_HEAP();
    // $& puts the matched text back, so the attribute is inserted in front of maxJBODs. With it,
    // writing the expander list is also tried under shortage.
    const Rebuilt rebuilt(
        edited(expectedDocument(), {{"maxJBODs=", R"(onBoardExpanders="0123456789abcdef" $&)"}}));
    const std::string whole = documentOf(rebuilt.root);

    bool struck = true;
    // Round n refuses the nth allocation of writeTree. The loop ends with the first round in which
    // nothing was refused, and that round must give the whole document.
    for (std::size_t n = 1; struck; ++n) {
        XMLWriter writer;
        {
            // The block ends the shortage before str() and the check need memory of their own.
            const auto shortage = FailingAllocations::nth(n);
            writer.writeTree(rebuilt.root);
            struck = shortage.struck();
        }
        EXPECT_EQ(writer.str(), struck ? "" : whole) << n;
    }
}

TEST(ConfigurationDocument, RebuildWithoutMemoryForANodeThrowsAndLeavesNoneBehind) {
    SKIP_WITHOUT_OWN_HEAP();
    // Spare the standard containers, which cannot be refused: their blocks are smaller than nodes.
    constexpr std::size_t kSmallestNode = sizeof(Chunk);
    const std::string document = expectedDocument();
    const std::uint32_t before = globalRaidObjectCounter;

    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // Text, parser and root are set up before the shortage begins, so the refused allocation
        // falls within buildChildren.
        std::string text = document;
        SimpleXmlParser parser(text.data(), text.size());
        PlainSystem root;
        bool threw = false;
        {
            const auto shortage = FailingAllocations::nth(n, kSmallestNode);
            try {
                root.buildChildren(parser);
            } catch (...) {
                threw = true;
            }
            // Has to be read while shortage still exists, and after the catch, so that it is known
            // for both outcomes.
            struck = shortage.struck();
        }
        // A refused node must surface as an exception, and a round without a refusal must not
        // throw.
        ASSERT_EQ(threw, struck) << n;
        // After a throw just root is left above the starting count. Without one the controller and
        // its children are there too, so the count must be different.
        ASSERT_EQ(globalRaidObjectCounter == before + 1, threw) << n;
    }
}

}  // namespace
