/*
 * Checks the memory holders: Buffer, which owns its bytes and reports a failed allocation by a
 * null pointer, DynamicBuffer, which may also work on a caller's memory and throws, and the record
 * array, which grows in whole steps. The tests follow the bytes through copies, moves between
 * blocks and failed requests, and look at what is left afterwards.
 */
#include <gmock/gmock.h>

#include "foundation/Buffer.h"
#include "foundation/ByRefArray_TC.h"
#include "foundation/DynamicBuffer.h"
#include "tests/support/CapturedStream.h"

namespace {

using testing::ElementsAre;
using testing::Property;
using testing::Throws;

constexpr std::uint32_t kTooLarge = 0xFFFFFFF0;

Buffer bufferOf(std::string_view text) { return Buffer(ByteView(text.data(), text.size())); }

auto ThrowsCode(int code) {
    return Throws<DynamicBufferException>(Property(&DynamicBufferException::getCode, code));
}

TEST(Buffer, CopiesAreDeepAndReuseStorageOfTheSameSize) {
    Buffer source = bufferOf("abcd"), target(4);
    const std::uint8_t* const storage = target.CPtr();
    target = source;
    source[0] = 'x';
    EXPECT_EQ(target, bufferOf("abcd"));
    EXPECT_NE(target, source);
    EXPECT_EQ(target.CPtr(), storage);

    // Self-assignment must keep the bytes; releasing the old storage before copying would lose
    // them.
    target = std::as_const(target);
    EXPECT_EQ(target, bufferOf("abcd"));

    // A size given with a null pointer counts as no data, so the target ends up empty and not 5
    // bytes long.
    const Buffer none(5, nullptr);
    target = none;
    EXPECT_EQ(target.Size(), 0u);
    EXPECT_EQ(target.CPtr(), nullptr);
}

TEST(Buffer, ResizingKeepsWhatFitsAndFailureEmpties) {
    Buffer buffer = bufferOf("ABCD");
    buffer.Alloc(6, true);
    // The explicit length keeps the two zeros in the text; they are the bytes that growing from 4
    // to 6 adds.
    EXPECT_EQ(buffer, bufferOf({"ABCD\0\0", 6}));
    buffer.Alloc(2, true);
    EXPECT_EQ(buffer, bufferOf("AB"));
    EXPECT_EQ(buffer.getByte(2), 0);
    buffer.Alloc(2, false);
    EXPECT_EQ(buffer, bufferOf({"\0\0", 2}));

    EXPECT_EQ(buffer.Alloc(kTooLarge, true), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(Buffer, PrintsWordsWithTheHighestByteFirst) {
    const auto dump = [](const Buffer& b) { return printedBy([&](FILE* out) { b.Print(out); }); };
    // Bytes 41 42 0a 44 form the word 440a4241, and the text column follows the same reversed
    // order, with a blank for the newline. Missing bytes of the last word show as dashes.
    EXPECT_EQ(dump(bufferOf("AB\nDE")), "0000: 440a4241 : D BA\n0004: ------45 :    E\n");
    EXPECT_EQ(dump(Buffer()), "0000: -------- :     \n");
}

TEST(DynamicBuffer, CarriesBytesBetweenItsOwnMemoryAndTheCallers) {
    char first[] = "abcdef", second[] = "......";
    {
        DynamicBuffer buffer(first, 6);
        // Asking to keep 100 bytes is fine here, since just the 6 present are carried over and
        // they fit in 16.
        EXPECT_NE(buffer.AllocAndPreserve(16, 100), first);
        EXPECT_EQ(buffer.AttachAndPreserve(second, 6, 4), second);
        EXPECT_STREQ(second, "abcd..");
        // Source and target overlap by one byte, so the copy must cope with overlap: "abcd" moves
        // up by one and gives "aabcd.".
        buffer.AttachAndPreserve(second + 1, 5, 4);
    }
    // Read after the buffer is destroyed, which must leave the caller's arrays alone.
    EXPECT_STREQ(first, "abcdef");
    EXPECT_STREQ(second, "aabcd.");
}

TEST(DynamicBuffer, ThrowsRatherThanLoseBytesItWasToKeep) {
    DynamicBuffer buffer(16);
    void* const data = buffer.Ptr();
    // Code 2 means that the bytes to keep do not fit the new block, code 1 that the allocation
    // failed. In both cases the old block stays in place.
    EXPECT_THAT([&] { buffer.AllocAndPreserve(4, 10); }, ThrowsCode(2));
    EXPECT_THAT([&] { buffer.AllocAndPreserve(0, 1); }, ThrowsCode(2));
    EXPECT_THAT([&] { buffer.AttachAndPreserve(nullptr, 8, 1); }, ThrowsCode(2));
    EXPECT_THAT([&] { buffer.AllocAndPreserve(kTooLarge, 1); }, ThrowsCode(1));
    EXPECT_EQ(buffer.Ptr(), data);
    EXPECT_EQ(buffer.Size(), 16u);

    // Plain Alloc promises to keep nothing, so its failure leaves the buffer empty.
    EXPECT_THAT([&] { buffer.Alloc(kTooLarge); }, ThrowsCode(1));
    EXPECT_EQ(buffer.Size(), 0u);
}

using Records = ByRefArray_TC<std::uint64_t>;

TEST(RecordArray, HoldsWholeStepsAndNeverCutsOffARecord) {
    // Sizes are in bytes and rounded up to whole 8-byte records: 20 becomes 24, and a step of 10
    // becomes 16. Three records need 24 bytes, hence two steps, 32.
    Records records(20, 0);
    EXPECT_EQ(records.BufferSize(), 24u);
    EXPECT_EQ(records.AllocTo(0), 0u);
    EXPECT_EQ(records.SetGrowBy(10), 16u);

    for (const int value : {1, 2, 3}) records.InsertBack(value);
    EXPECT_EQ(records.BufferSize(), 32u);
    EXPECT_EQ(records.AllocTo(0), 32u);
    EXPECT_THAT([&] { records.GrowBy(kTooLarge); }, ThrowsCode(1));
    EXPECT_THAT(std::vector(records.begin(), records.end()), ElementsAre(1, 2, 3));
}

TEST(RecordArray, InsertsAtAValidIndexAndOtherwiseAtTheEnd) {
    Records records(0, 0);
    // Index 5 is past the end and -1 is negative, so both append, giving 1, 2; index 0 then puts 3
    // in front.
    records.Insert(5, 1);
    records.Insert(-1, 2);
    records.Insert(0, 3);
    records.InsertBack(records[0]);  // its own record, while the block moves
    EXPECT_THAT(std::vector(records.begin(), records.end()), ElementsAre(3, 1, 2, 3));
}

}  // namespace
