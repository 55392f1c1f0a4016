/*
 * Checks the register of texts handed out to callers: admit notes a pointer, release frees it and
 * drops the note, and count tells how many are outstanding. The register is shared by the whole
 * process, so the tests compare with the count at their start and not with zero.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/HandedTexts.h"
#include "tests/support/Files.h"

namespace {

/// Texts of the library's heap, noted as handed out.
std::vector<char*> handOut(std::size_t count) {
    std::vector<char*> texts;
    for (std::size_t i = 0; i < count; ++i) {
        texts.push_back(new char[1 + i % 40]{});
        EXPECT_TRUE(HandedTexts::admit(texts.back()));
    }
    return texts;
}

// Enough texts for the table to grow several times, given back in an order that moves entries.
TEST(HandedTexts, FreesEachNotedTextOnceAmongMany) {
    const std::size_t before = HandedTexts::count();
    const std::vector<char*> texts = handOut(1000);
    EXPECT_EQ(HandedTexts::count(), before + 1000);

    for (std::size_t i = 1; i < texts.size(); i += 2) HandedTexts::release(texts[i], "odd");
    EXPECT_EQ(HandedTexts::count(), before + 500);
    // Empties the log, so that the message found below must come from the second release.
    writeFile("/var/log/krerror.txt");
    // The pointer is already freed and serves as a mere value to look up. It must be reported and
    // not freed again.
    HandedTexts::release(texts[1], "again");
    EXPECT_EQ(HandedTexts::count(), before + 500);
    EXPECT_NE(readFile("/var/log/krerror.txt").find("*** Bad Parameter: again, text="),
              std::string::npos);

    // Visits 998, 996 down to 0. The even number of texts makes the unsigned i end at exactly 0.
    for (std::size_t i = texts.size(); i > 0; i -= 2) HandedTexts::release(texts[i - 2], "even");
    EXPECT_EQ(HandedTexts::count(), before);
}

TEST(HandedTexts, ServesManyThreadsAtOnce) {
    const std::size_t before = HandedTexts::count();
    std::vector<std::thread> hosts;
    for (int i = 0; i < 4; ++i) {
        hosts.emplace_back([] {
            for (int round = 0; round < 50; ++round) {
                // A freed address may at once be given to another thread, so a note must be gone
                // before its memory is freed, or that thread's admit would meet the old entry.
                for (char* text : handOut(20)) HandedTexts::release(text, "a host");
            }
        });
    }
    for (std::thread& host : hosts) host.join();
    EXPECT_EQ(HandedTexts::count(), before);
}

}  // namespace
