/*
 * Checks address objects whose IDs may be unset: how the set IDs decide the kind, what copying and
 * assigning carry over, and how an address is printed. An unset ID holds MAX_LONG, or MAX_I64 for
 * the 64-bit chunk ID, so 0 is a valid ID. Addr and Addr2 treat the chunk ID differently on
 * assignment, which the tests pin down.
 */
#include <string_view>

#include <gmock/gmock.h>

#include "foundation/AddrCollection.h"
#include "tests/support/CapturedStream.h"

namespace {

/// An address with the named IDs set to 0: Adapter, aRray, Logical drive, Channel, Device, chunK,
/// Item, Phy.
Addr with(std::string_view ids) {
    const auto id = [&](char letter) { return ids.find(letter) == ids.npos ? MAX_LONG : 0; };
    return Addr(id('A'), id('R'), id('L'), id('C'), id('D'), id('K') == 0 ? 0 : MAX_I64, id('I'),
                id('P'));
}

TEST(Addr, TheSetIDsDecideTheKind) {
    // Kind 20 is the answer for combinations that make up no kind: "AL" gives 2 and "ALK" gives 5,
    // but "ALC" gives 20.
    const std::pair<const char*, int> cases[] = {
        {"", 20},    {"CD", 20},  {"A", 0},     {"AR", 1},     {"ARL", 20}, {"ARK", 20},
        {"AL", 2},   {"ALK", 5},  {"ALC", 20},  {"AC", 4},     {"ACK", 4},  {"ACD", 3},
        {"ACDK", 5}, {"ACDI", 6}, {"ACDIP", 7}, {"ACDKI", 20}, {"AD", 20},  {"AP", 7},
    };
    for (const auto& [ids, kind] : cases) EXPECT_EQ(with(ids).getType(), kind) << ids;

    Addr2 extended(EnumMebraLibType::None, address{0, MAX_LONG, MAX_LONG, MAX_LONG, MAX_LONG});
    EXPECT_EQ(extended.getType(), 20);
    // With the IDs cleared, the library type alone decides the kind.
    extended.clear();
    extended.setMebraLibType(EnumMebraLibType::Velk);
    EXPECT_EQ(extended.getType(), 10);
}

TEST(Addr, OnlyAssignmentCarriesTheChunkID) {
    const Addr chunk = with("ALK");
    Addr assigned;
    assigned = chunk;
    EXPECT_EQ(assigned, chunk);
    // Copy construction drops the chunk ID, so ALK becomes AL. An address read back from a list
    // has lost it as well, and an index past the end gives a default Addr.
    EXPECT_EQ(Addr(chunk), with("AL"));

    AddrCollection list;
    list.addAddr(chunk);
    EXPECT_EQ(list.getAddr(0), with("AL"));
    EXPECT_EQ(list.getAddr(1), Addr());
}

TEST(Addr2, AssignmentKeepsTheTargetsChunkAndPhy) {
    Addr2 target(EnumMebraLibType::None, 0, 0, 0, 0, 0, 66, 0, 88);
    target = Addr2(EnumMebraLibType::Velk, 1, 2, 3, 4, 5, 6, 7, 8);
    // Chunk 66 and phy 88 stay from the target, while the item ID 7 and the library type come from
    // the source.
    EXPECT_EQ(target, Addr2(EnumMebraLibType::Velk, 1, 2, 3, 4, 5, 66, 7, 88));
}

TEST(Addr2, ListsKindLibraryAndIDs) {
    // The IDs set are those of "ALK", so the kind is CHUNK although a library type is given. The
    // chunk ID exceeds 32 bits and would be printed wrongly if narrowed.
    const Addr2 addr(EnumMebraLibType::Velk, 1, MAX_LONG, 3, MAX_LONG, MAX_LONG, 5'000'000'000);
    const std::string rule = std::string(49, '-') + "\n";
    EXPECT_EQ(printedBy([&](FILE* out) { addr.debug(out); }),
              rule +
                  "Type                =CHUNK\n"
                  "getMebraLibType()     =7\n"
                  "getAdapterID()      =1\n"
                  "getArrayID()        =2147483647\n"
                  "getLogicalDriveID() =3\n"
                  "getChannelID()      =2147483647\n"
                  "getDeviceID()       =2147483647\n"
                  "getChunkID()        =5000000000\n"
                  "getItemID()         =2147483647\n"
                  "getSASPhyID()       =2147483647\n" +
                  rule);
}

}  // namespace
