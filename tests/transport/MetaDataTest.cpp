/*
 * Checks how a metadata record lays out its fields, where its member entries end, and how it
 * travels to a drive and back. Entries of 20 bytes start at byte 92, and setters write straight
 * into the bytes that getMD() shows. The last tests send records through the simulated controller.
 */
#include "tests/support/CapturedStream.h"
#include "tests/support/FailingAllocations.h"
#include "tests/transport/TransportTest.h"
#include "transport/arrays/ZyrDefineLogicalDevice.h"
#include "transport/metadata/ZyrMetaData.h"
#include "transport/metadata/ZyrReadMetaData.h"
#include "transport/metadata/ZyrStoredMember.h"
#include "transport/metadata/ZyrWriteMetaData.h"

namespace {

using sim::Bytes;

TEST(MetaData, EveryFieldHasItsPlaceAndItsLine) {
    ZyrMetaData record(148, 1);
    // Values equal the offsets of their bytes: this one is 0x13, and SD_ArrayId at 0x24 gets
    // 0x27262524, low byte first. A field that moves or changes its width therefore breaks the
    // comparison below.
    record.getMD().setU8(0x13, 19);
    record.setSH_Signature(ZyrMetaData::kOwnSignature);
    record.setSH_Version(16);
    record.setSH_Revision(17);
    record.setSH_SpareFlag(18);
    record.setSD_ArrayId(0x27262524);
    record.setSD_Alias("A name of twenty ...");
    record.setSD_Timestamp(0x2B2A2928);
    record.setSD_TotalBlocks(0x2F2E2D2C);
    record.setSD_CheckpointLba(0x33323130);
    record.setSD_VerifyDate(0x37363534);
    record.setSD_RecreateDate(0x3B3A3938);
    record.setSD_MemberIndex(0x3D3C);
    record.setSD_NumMembers(0x3F3E);
    record.setSD_NumHeads(0x4140);
    record.setSD_NumSPT(0x4342);
    record.setSD_NumCylinders(0x4544);
    record.setSD_DataStripe(0x4746);
    record.setSD_PhysDriveIndex(0x48);
    record.setSD_CheckpointActivity(0x49);
    record.setSD_SpareCnt(0x4A);
    record.setSD_IVRPriority(0x4B);
    record.setSD_RCTBL_LBA(0x4F4E4D4C);
    record.setSD_SpareDriveMagic(0x53525150);
    record.setLR_RedundancyStripe(0x5554);
    record.setLR_RedundancyType(0x5756);
    record.setLR_RedundancyState(0x58);
    record.setLR_RedundancySubstate(0x59);
    record.setLR_Dirty(0x5A);
    // A copy of the view still writes into the record, which is why the member's values appear in
    // the expected bytes.
    ZyrBasicStoredMember member(*record.getStoredMember(0));
    member.setSM_State(0x5D5C);
    member.setSM_PhysType(0x5F5E);
    member.setPD_Capacity(0x63626160);
    member.setPD_Start(0x67666564);
    member.setPD_End(0x6B6A6968);
    member.setPU_SCSIBusIndex(0x6D6C);
    member.setPU_Device(0x6F6E);

    // Each byte of a number was given its own offset.
    Bytes expected = sim::slice(counting(0x70), 0, 148);
    // No field covers this byte between LR_Dirty and the first member, so it stays zero.
    expected[0x5B] = 0;
    sim::putBytes(expected, 0, sim::padded("QUORVEX ARRAY", 16, 0));
    // The alias is cut to its 16 bytes and has no terminator when it fills them.
    sim::putBytes(expected, 0x14, sim::padded("A name of twenty", 16));
    EXPECT_EQ(bytesOf(record.getMD()), expected);
    // Both views read the same bytes: SM_ArrayID lies where PD_Capacity does.
    EXPECT_EQ(ZyrHStoredMember(member).getSM_ArrayID(), 0x63626160u);
    // Some numbers print in decimal, others in hexadecimal: the member index 0x3D3C appears as
    // 15676, the head count 0x4140 as 4140.
    EXPECT_EQ(diagnosticsOf(0, [&] { record.print(); }), R"(SH_Signature:          QUORVEX ARRAY
SH_Version:            16
SH_Revision:           17
SH_SpareFlag:          18
SH_VelkFlags:          19
SD_Alias:              A name of twenty
SD_ArrayId:            27262524
SD_Timestamp:          2b2a2928
SD_TotalBlocks:        2f2e2d2c
SD_CheckpointLba:      33323130
SD_VerifyDate:         37363534
SD_RecreateDate:       3b3a3938
SD_MemberIndex:        15676
SD_NumMembers:         16190
SD_NumHeads:           4140
SD_NumSPT:             4342
SD_NumCylinders:       4544
SD_DataStripe:         4746
SD_PhysDriveIndex:     72
SD_CheckpointActivity: 49
SD_SpareCnt:           74
SD_IVRPriority:        4b
SD_RCTBL_LBA:          4f4e4d4c
SD_SpareDriveMagic:    53525150
LR_RedundancyStripe:   5554
LR_RedundancyType:     5756
LR_RedundancyState:    58
LR_RedundancySubstate: 59
LR_Dirty:              5a
Member 0:
SM_State:              23900
SM_PhysType:           24414
PD_Capacity:           63626160
PD_Start:              67666564
PD_End:                6b6a6968
PU_SCSIBusIndex:       6d6c
PD_Scsi.PU_Device:     6f6e
)");

    // A shorter name has to overwrite the whole field, or the end of the old one would remain.
    record.setSD_Alias("Data1");
    EXPECT_EQ(sim::slice(bytesOf(record.getMD()), 0x14, 16), sim::padded("Data1", 16, 0));
}

TEST(MetaData, TheHighHalfOfTheSizeNeverTouchesAMemberOrLeavesTheRecord) {
    // The high half occupies bytes 248 to 251. It exists when the record is at least 252 bytes
    // long and the members and spares end before it: 7 entries end at 92 + 7 * 20 = 232, but 8 end
    // at 252 and overlap it.
    const struct {
        int length, members, spares;
        bool exists;
    } cases[] = {
        {232, 2, 0, false}, {251, 2, 0, false}, {252, 6, 1, true},
        {292, 7, 0, true},  {292, 7, 1, false}, {292, 8, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, " << c.members << "+" << c.spares);
        ZyrMetaData record(c.length, 0);
        record.getMD().fill(0xAA);
        record.setSD_NumMembers(c.members);
        record.setSD_SpareCnt(c.spares);
        Bytes expected = bytesOf(record.getMD());
        if (c.exists) sim::putBytes(expected, 248, {1, 0, 0, 0});

        record.setSD_TotalBlocksHigh(1);
        EXPECT_EQ(bytesOf(record.getMD()), expected);
        EXPECT_EQ(record.getSD_TotalBlocksHigh(), c.exists ? 1u : 0u);
        // Printing goes by the length alone, so the line also appears where entries cover the
        // field.
        EXPECT_EQ(diagnosticsOf(0, [&] { record.print(); }).find("High:") != std::string::npos,
                  c.length >= 252);
    }
}

TEST(MetaData, EntriesEndWithTheRecordAndNotWithTheSlots) {
    ZyrMetaData record(228, 5);
    ASSERT_NE(record.getStoredMember(5), nullptr);
    record.getStoredMember(5)->setSM_State(2);
    // Entry 5 starts at 92 + 5 * 20 = 192.
    EXPECT_EQ(record.getMD().u8(192), 2);
    EXPECT_EQ(record.getStoredMember(6), nullptr);  // only 16 of its bytes are there
    EXPECT_EQ(record.getStoredMember(-1), nullptr);
    EXPECT_NE(ZyrMetaData(232, 5).getStoredMember(6), nullptr);
    // Entry 16 would end at byte 432 of 528 and is refused all the same.
    EXPECT_EQ(ZyrMetaData(528, 20).getStoredMember(16), nullptr);
}

TEST(MetaData, ACopyHasBytesAndViewsOfItsOwn) {
    ZyrMetaData record(232, 5);
    record.getStoredMember(1)->setSM_State(1);
    ZyrMetaData copy(record);
    record.clear();
    EXPECT_EQ(bytesOf(record.getMD()), Bytes(232));
    // If the copy's view pointed into the original, clear() would have made this 0.
    EXPECT_EQ(copy.getStoredMember(1)->getSM_State(), 1);

    EXPECT_EQ(diagnosticsOf(0x30, [&] { ZyrMetaData(record).getStoredMember(0); }),
              "Copy constructing ZyrMetaData object\nConstructing ZyrStoredMember command\n"
              "Destructing ZyrMetaData object\nDestructing ZyrStoredMember command\n");
}

TEST(MetaData, TheLongestRecordIsMadeAndCopiedWithoutTheHeap) {
    SKIP_WITHOUT_OWN_HEAP();
    std::size_t size = 0;
    {
        // Ends with the inner block, because the assertion after it may allocate.
        const auto shortage = FailingAllocations::atLeast(1);
        const ZyrMetaData record(5232, 255);
        size = ZyrMetaData(record).getMD().size();
    }
    EXPECT_EQ(size, 5232u);
}

using MetaDataRequests = TransportTest;

TEST_F(MetaDataRequests, ARecordComesBackFromTheDriveUnlessTheReadFails) {
    ZyrMetaData written(232, 5), read(232, 5);
    written.setSD_Alias("Data1");
    ASSERT_THAT(ZyrWriteMetaData(0, diskPath, 232).writeToDevice(written), IsSuccess());

    ZyrReadMetaData request(0, diskPath, 232);
    EXPECT_THAT(request.readFromDevice(read), IsSuccess());
    EXPECT_EQ(bytesOf(read.getMD()), bytesOf(written.getMD()));

    controller.fail({}, sim::checkCondition(3, 0x11));
    // A failed read leaves the target record as it was.
    EXPECT_THAT(request.readFromDevice(read), HasCode(-5));
    EXPECT_EQ(bytesOf(read.getMD()), bytesOf(written.getMD()));
}

TEST_F(MetaDataRequests, DefiningALogicalDeviceYieldsItsPath) {
    // The reply holds a path: its length 2 in four bytes, then C0 01.
    controller.answer({}, sim::success(hex("02 00 00 00 C0 01")));
    ZyrDefineLogicalDevice request(0, {0, 0, 1}, 232);
    ASSERT_THAT(request.send(ZyrMetaData(232, 5)), IsSuccess());
    EXPECT_EQ(request.getNewPath(), _LDTree({0xC0, 1}));
}

}  // namespace
