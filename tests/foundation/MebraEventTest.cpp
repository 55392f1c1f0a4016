/*
 * Inserts copies of three events into a collection that starts with no room, and checks that
 * growing keeps the first one's chunk ID and its attribute text, with "<" unescaped.
 */
#include <gmock/gmock.h>

#include "foundation/MebraEventCollection.h"

namespace {

TEST(MebraEvent, KeepsItsWholeAddressAndItsAttributesInAGrowingCollection) {
    MebraEventCollection events(0, 0, 0);
    for (const int number : {7, 8, 9}) {
        MebraEvent event;
        event.eventNumber = number;
        event.address.setChunkID(42);
        event.attributes.Append("state", "a<b");
        ASSERT_TRUE(events.InsertBack(event));
    }
    ASSERT_EQ(events.NumEntries(), 3u);
    EXPECT_EQ(events[0].address.getChunkID(), 42u);
    EXPECT_STREQ(events[0].attributes.GetValue("state"), "a<b");
}

}  // namespace
