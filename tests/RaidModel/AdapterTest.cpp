/*
 * Checks adapters, feature flags, configs and channels that are built in code and not read from a
 * document. velkAdapter supplies a filled adapter to the tests of limits, of the tree and of
 * copying. The tree test adds children and looks them up through the indexes of the adapter, and
 * the copy tests pin down which values travel with a copy, an assignment or a comparison.
 */
#include <gmock/gmock.h>

#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/channel/SATAChannel.h"
#include "RaidModel/Interface/channel/SCSIChannel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/controller/Config.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/device/TapeDrive.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/sas/SASConnector.h"
#include "RaidModel/Interface/task/ProgressCollection.h"
#include "tests/RaidModel/Rebuilt.h"
#include "tests/support/RetMatchers.h"

namespace {

using enum FeatureEnum;

// The seven limits at the end all differ, so two swapped arguments would show. The ID 2 is what
// later appears in the addresses of children.
Adapter velkAdapter() {
    return Adapter(EnumAdapterType::Velk, 2, EnumControllerStatus::Okay, "bios", nullptr, "driver",
                   9, true, 11, 12, 13, 14, 15, 16, 17);
}

TEST(Adapter, TypeDecidesLibraryType) {
    const std::pair<int, int> cases[] = {
        {-1, 0},  {0, 0},   {1, 5},    {17, 5},   {18, 0},   {32, 5},    {256, 0},   {257, 6},
        {259, 6}, {512, 7}, {768, 10}, {1024, 8}, {1280, 9}, {1536, 11}, {1792, 12}, {2048, 13},
    };
    // One adapter serves all cases, so a type without a library must also clear the previous
    // result: 18 has to give 0 right after 17 gave 5.
    Adapter adapter;
    for (const auto& [type, libType] : cases) {
        adapter.setAdapterType(EnumAdapterType{type});
        EXPECT_EQ(codeOf(adapter.getMebraLibType()), libType) << type;
    }
}

TEST(Adapter, KeepsOnlyItsOwnLimits) {
    Adapter adapter = velkAdapter();
    for (const int code : {0, 8, 9, 10, 11}) adapter.setLimit(Limit{code}, 20);
    std::vector<int> limits;
    for (int code = 0; code <= 11; ++code) limits.push_back(adapter.getLimit(Limit{code}));
    // Codes 1 to 7 keep the constructor's values. Of the codes set to 20, just 10 is stored, and
    // the others read as 0.
    EXPECT_THAT(limits, testing::ElementsAre(0, 11, 12, 13, 14, 15, 16, 17, 0, 0, 20, 0));
}

TEST(Adapter, StampsAndFilesWholeSubtrees) {
    // The temporary is built straight into the heap object without a copy. This matters because
    // the copy constructor drops the address and the limits, and the children below need
    // controller ID 2.
    const Owned<Adapter> adapter(new auto(velkAdapter()));
    auto* channel = new SATAChannel(adapter.get(), 3, EnumSpeed::SATA1500, 4);
    auto* tape = new TapeDrive;
    auto* drive = new HardDrive;
    // The channel gets its devices before it joins the adapter, so adding the channel has to stamp
    // and file the whole subtree, not just the channel.
    channel->addChild(tape);
    channel->addChild(drive);
    auto* top = new BasicLogicalDrive;
    top->addChild(new BasicLogicalDrive);
    auto* connector = new SASConnector;
    for (RaidObject* child : std::initializer_list<RaidObject*>{channel, top, connector}) {
        adapter->addChild(child);
    }

    EXPECT_EQ(drive->getAddr(), Addr::ofDevice(2, 3, 0));
    EXPECT_EQ(top->getChild(0)->getMebraLibType(), EnumMebraLibType::Velk);
    EXPECT_EQ(adapter->getChannel(0), channel);
    EXPECT_EQ(adapter->getSATAChannel(0), channel);
    EXPECT_EQ(adapter->getSASChannel(0), nullptr);
    EXPECT_EQ(adapter->getPhysicalDevice(1), drive);
    EXPECT_EQ(adapter->getHardDrive(0), drive);
    EXPECT_EQ(channel->getHardDrive(0), drive);
    EXPECT_EQ(adapter->getOtherPhysicalDevice(0), tape);
    EXPECT_EQ(adapter->getOtherPhysicalDevice(1), nullptr);
    EXPECT_EQ(adapter->getLogicalDrive(0), top);
    // The nested logical drive is not filed; just the top one is.
    EXPECT_EQ(adapter->getLogicalDrive(1), nullptr);
    EXPECT_EQ(adapter->getSASConnector(0), connector);
}

TEST(Adapter, CopyAndAssignmentEachTakeTheirShare) {
    const Adapter source = velkAdapter();

    const Adapter copy(source);
    EXPECT_EQ(copy.getAddr2(), Addr2());
    EXPECT_STREQ(copy.getBiosVersion(), "bios");
    EXPECT_TRUE(copy.isUnattended());
    // A copy keeps the texts and the unattended flag but loses its address and limits.
    EXPECT_EQ(copy.getLimit(Limit::Arrays), 0);
    EXPECT_TRUE(copy != source);

    Adapter target;
    target.setLimit(Limit::Arrays, 1);
    target = source;
    // Assignment does the reverse: it takes the address and leaves unattended and the limits
    // alone. The two adapters still compare equal, so neither of those counts in the comparison.
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.getAddr2(), source.getAddr2());
    EXPECT_FALSE(target.isUnattended());
    EXPECT_EQ(target.getLimit(Limit::Arrays), 1);
}

TEST(Adapter, CollectsProgressOnlyWhenItIsReported) {
    // Overriding one getProgress hides the overload that takes a collection, so the using
    // declaration brings it back. That overload reaches the override through the virtual call.
    struct Busy : Adapter {
        using Adapter::getProgress;
        Ret getProgress(Progress& progress) override {
            progress.setPercent(40);
            return Ret();
        }
    };
    ProgressCollection tasks;
    EXPECT_THAT(Adapter().getProgress(tasks), HasCode(-1));
    EXPECT_THAT(Busy().getProgress(tasks), IsSuccess());
    // The failed call on the plain Adapter added nothing to the shared collection.
    ASSERT_EQ(tasks.getSize(), 1);
    EXPECT_EQ(tasks.getProgress(0).getPercent(), 40u);
}

TEST(AdapterFeatures, WritesNonzeroFlagsAndIgnoresOtherIndexes) {
    AdapterFeatures features;
    for (const int index : {-1, 275, 276, 196, 0}) features.setFeature(FeatureEnum{index}, 1);
    features.setFeature(feat64BitLBA, -2);
    // Flags are written in index order, not in the order they were set: 275 was set early and
    // comes last. Indexes -1 and 276 leave no trace.
    EXPECT_EQ(documentOf(AdapterFeatures(features)),
              R"(<AdapterFeatures featRaid0="1" feat64BitLBA="-2" featReserved196="1" )"
              R"(featTavroCacheRWFactor="1"/>)"
              "\n");
    EXPECT_EQ(features.getFeature(featMaxIndex), 0);
    EXPECT_EQ(features.getFeature(FeatureEnum{-1}), 0);
}

TEST(AdapterFeatures, ReadsBackAllButTheWriteOnlyFlags) {
    XmlAttributeList_C list(0, 1);
    for (const char* name : FeatureStrings) list.Append(name, "1");
    // Flags 13 and 40 must end with these values and not with the 1 of their neighbours.
    list.Append("featBuildQuick", "13");
    list.Append("featCopyback", "40");
    AdapterFeatures features;
    // -1 marks a flag that initFromXML did not touch.
    features.setAll(-1);
    features.initFromXML(list);

    std::vector<int> expected(276, 1);
    for (const int unread :
         {2, 9, 10, 17, 18, 19, 20, 21, 22, 24, 28, 91, 102, 114, 197, 198, 199, 262}) {
        expected[unread] = -1;
    }
    // The end is exclusive, so 201 to 259 stay unread and 260 is read.
    std::fill(&expected[201], &expected[260], -1);
    expected[13] = 13;
    expected[40] = 40;
    for (int index = 0; index < 276; ++index) {
        EXPECT_EQ(features.getFeature(FeatureEnum{index}), expected[index]) << index;
    }
}

TEST(Config, CopyHasTheIDButNoPlaceInTheTree) {
    const Owned<Config> config(new Config(5));
    config->addChild(new BasicLogicalDrive);
    EXPECT_EQ(documentOf(Config(*config)), "<Config configID=\"5\"/>\n");
}

TEST(Channel, EachKindComparesItsOwnSetting) {
    using enum EnumSpeed;
    Adapter adapter;
    const SASChannel sas(&adapter, 1, SAS1500);
    EXPECT_TRUE(sas == SASChannel(sas));
    EXPECT_TRUE(sas != SASChannel(&adapter, 1, SAS3000));
    EXPECT_TRUE(sas != SASChannel(&adapter, 2, SAS1500));
    EXPECT_TRUE(sas != SASChannel(nullptr, 1, SAS1500));

    const SATAChannel sata(&adapter, 1, SATA1500, 4);
    // SATA channels compare ports and SCSI channels the initiator ID, and both ignore speed. For
    // SAS channels the speed counts.
    EXPECT_TRUE(SATAChannel(sata) == SATAChannel(&adapter, 1, SATA3000, 4));
    EXPECT_TRUE(sata != SATAChannel(&adapter, 1, SATA1500, 8));

    SCSIChannel scsi;
    scsi = SCSIChannel(&adapter, 1, 7, SCSI160);
    EXPECT_TRUE(SCSIChannel(scsi) == SCSIChannel(&adapter, 1, 7, SCSI320));
    EXPECT_TRUE(scsi != SCSIChannel(&adapter, 1, 6, SCSI160));
    EXPECT_TRUE(scsi.isInstanceOf("ScsiChannel"));
}

}  // namespace
