#include <utility>

#include "tests/RaidModel/enclosure/EnclosureTest.h"

namespace {

struct WritableEnclosure : SES2EnclosureDevice {
    using SES2EnclosureDevice::SES2EnclosureDevice;

    Ret sendDiagnosticPage(EnumSESPageCodes code, const std::uint8_t* bytes,
                           std::uint32_t length) override {
        EXPECT_EQ(codeOf(code), 2);
        sent_.assign(bytes, bytes + length);
        return Ret();
    }

    Bytes takeSent() { return std::exchange(sent_, {}); }

private:
    Bytes sent_;
};

/// A control page of `size` bytes that is empty but for the element at `offset`.
Bytes controlPage(std::size_t size, std::size_t offset, const char* element) {
    return page(0x02, zeros(offset - 8) + hex(element) + zeros(size - offset - 4));
}

struct Control : EnclosureTest {
    WritableEnclosure& withTypes(const Bytes& headers) {
        return addEnclosure<WritableEnclosure>(PageSet{configurationPage(headers)});
    }

    WritableEnclosure& enclosure = addEnclosure<WritableEnclosure>(shelf());
};

TEST_F(Control, SetsTheAlarm) {
    const char* const elements[] = {"80 00 00 00", "80 00 00 00", "a0 00 00 00",
                                    "80 00 00 40", "80 00 00 02", "80 00 00 00"};
    for (int state = 0; const char* element : elements) {
        EXPECT_THAT(enclosure.setAlarmState(EnumAlarmState{state++}), IsSuccess());
        EXPECT_EQ(enclosure.takeSent(), controlPage(68, 56, element));
    }
}

TEST_F(Control, BlinksSlotsAndTheEnclosureOnly) {
    const struct {
        int item;
        bool on;
        std::size_t offset;
        const char* element;
    } cases[] = {
        {2, true, 20, "80 00 02 00"},
        {2, false, 20, "80 00 00 00"},
        {8, true, 64, "80 80 00 00"},
        {4, true, 36, "00 00 00 00"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(enclosure.blinkElement(c.on, *enclosure.getSESElement(c.item)), IsSuccess());
        EXPECT_EQ(enclosure.takeSent(), controlPage(68, c.offset, c.element));
    }
}

TEST_F(Control, SendsRawBytesUnchanged) {
    EXPECT_THAT(enclosure.getSESElement(5)->setControlBytes(1, 2, 3, 4), IsSuccess());
    EXPECT_EQ(enclosure.takeSent(), controlPage(68, 40, "01 02 03 04"));
    EXPECT_THAT(enclosure.setControlBytes(0x80, 0, 0, 9), IsSuccess());
    EXPECT_EQ(enclosure.takeSent(), controlPage(68, 64, "80 00 00 09"));
}

TEST_F(Control, AddressesAnElementUnderTheHeaderItCameFrom) {
    auto& chained =
        withTypes(hex("01 02 00 00  06 01 00 00  83 01 00 00  01 01 01 00  06 02 01 00"));

    chained.blinkElement(true, *chained.getSESDevice(1));
    EXPECT_EQ(chained.takeSent(), controlPage(56, 16, "80 00 02 00"));
    chained.getSESDevice(2)->setControlBytes(1, 2, 3, 4);
    EXPECT_EQ(chained.takeSent(), controlPage(56, 40, "01 02 03 04"));
    chained.setAlarmState(EnumAlarmState::Muted);
    EXPECT_EQ(chained.takeSent(), controlPage(56, 48, "80 00 00 40"));
}

TEST_F(Control, RefusesWhatItCannotAddressWithoutSending) {
    SESElement& foreign = *enclosure.getSESElement(0);
    auto& bare = withTypes(hex("17 03 00 00  06 00 00 00"));
    SESElement& unlisted = add(bare, new SESArrayDevice(0, "", SESProtocol::None));

    EXPECT_THAT(bare.setAlarmState(EnumAlarmState::Muted), HasCode(-2));
    EXPECT_THAT(withTypes({}).setAlarmState(EnumAlarmState::Muted), HasCode(-2));
    EXPECT_THAT(bare.blinkElement(true, foreign), HasCode(-2));
    EXPECT_THAT(bare.setElementControlBytes(&foreign, 0x80, 0, 0, 0), HasCode(-2));
    EXPECT_THAT(unlisted.setControlBytes(0x80, 0, 0, 0), HasCode(-2));
    EXPECT_THAT(bare.setControlBytes(0x80, 0, 0, 0), HasCode(-1));
    EXPECT_THAT(SESDevice(0, "", SESProtocol::None).setControlBytes(0x80, 0, 0, 0), HasCode(-1));
    EXPECT_THAT(bare.takeSent(), testing::IsEmpty());
}

TEST_F(Control, RefusesAPageTooLongForItsLengthField) {
    Bytes headers = hex("06 01 00 00");
    for (int i = 0; i < 64; ++i) headers = headers + hex("83 ff 00 00");
    EXPECT_THAT(withTypes(headers).setAlarmState(EnumAlarmState::Muted), HasCode(-2));
}

TEST_F(Control, IsNotSupportedWithoutATransport) {
    EXPECT_THAT(addEnclosure(shelf()).setAlarmState(EnumAlarmState::Muted), HasCode(-1));
}

}  // namespace
