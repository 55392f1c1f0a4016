#include <string>

#include <gmock/gmock.h>

#include "RaidModel/Interface/RefSystem.h"
#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "tests/RaidModel/PlainSystem.h"
#include "tests/support/CapturedStream.h"

using testing::ElementsAre;

namespace {

template <typename Node>
Node* add(RaidObject& parent, Node* child) {
    parent.addChild(child);
    return child;
}

Adapter* addAdapter(System& system, std::uint32_t id, int libType = 7) {
    auto* adapter = new Adapter;
    adapter->editAddr().setAdapterID(id);
    adapter->editAddr().setMebraLibType(EnumMebraLibType(libType));
    return add(system, adapter);
}

Channel* addChannel(Adapter* adapter, std::uint32_t id) {
    return add(*adapter, new Channel(adapter, id, EnumChannelType::SAS, EnumSpeed::Unset));
}

HardDrive* addDisk(Channel* channel, std::uint32_t id) {
    auto* disk = new HardDrive;
    disk->editAddr().setDeviceID(id);
    return add(*channel, disk);
}

TEST(RaidObject, TellsEachAncestorOfEachAddedObjectNearestFirst) {
    struct Listener : RaidObject {
        Listener(char name, std::string& log) : name(name), log(log) {}
        void descendantAdded(RaidObject* added) override {
            log += {name, static_cast<Listener*>(added)->name, ' '};
        }
        char name;
        std::string& log;
    };
    std::string log;
    const auto root = makeOwned<Listener>('R', log);
    Listener* parent = add(*root, new Listener('P', log));
    auto* subtree = new Listener('a', log);
    add(*add(*subtree, new Listener('b', log)), new Listener('c', log));
    log.clear();

    parent->addChild(subtree, 5);
    parent->addChild(nullptr);
    EXPECT_EQ(log, "Pa Ra Pb Rb Pc Rc ");

    parent->addChild(new Listener('f', log), 0);
    EXPECT_EQ(parent->getChild(1), subtree);
    EXPECT_TRUE(root->isAncestorOf(subtree->getChild(0)));
    EXPECT_FALSE(subtree->isAncestorOf(parent));
}

TEST(RaidObject, FindsALogicalDriveAnywhereAndOthersOnlyBelow) {
    PlainSystem system;
    Adapter* second = addAdapter(system, 2);
    Adapter* first = addAdapter(system, 1);
    add(*second, new LogicalDrive(second, 0));
    LogicalDrive* wanted = add(*first, new LogicalDrive(first, 0));
    HardDrive* disk = addDisk(addChannel(first, 0), 4);

    EXPECT_EQ(second->getObject(Addr::ofLogicalDrive(1, 0)), wanted);
    EXPECT_EQ(second->getObject(Addr::ofDevice(1, 0, 4)), nullptr);
    EXPECT_EQ(system.getObject(1, MAX_LONG, MAX_LONG, 0, 4), disk);
    EXPECT_EQ(system.getObject(Addr2(EnumMebraLibType(5), 1, MAX_LONG, MAX_LONG, 0, 4)), nullptr);
    EXPECT_EQ(system.getChild(disk->getAddr2(), true), disk);
    EXPECT_EQ(system.getChild(disk->getAddr(), false), nullptr);
    EXPECT_EQ(first->getChild(first->getAddr(), true), nullptr);
}

TEST(RaidObject, AQueryRepeatsOnlyDirectChildrenThatTheListHolds) {
    const auto root = makeOwned<RaidObject>();
    HardDrive* near = add(*root, new HardDrive);
    HardDrive* far = add(*add(*root, new RaidObject), new HardDrive);
    std::vector<RaidObject*> found = {far, near};
    root->getChildren(found, "HardDrive", true, false);
    root->getChildren(found, "PhysicalDevice", true, true);
    EXPECT_THAT(found, ElementsAre(far, near, near));
}

TEST(RaidObject, WritesItsAttachmentIntoItsOwnElement) {
    struct Note : Serializable {
        bool isInstanceOf(const char*) const override { return false; }
        const char* typeName() const override { return "Note"; }
        void writeTo(Writer* writer) const override { writer->writeInt("n", 1); }
    };
    RaidObject node;
    node.editAddr().setAdapterID(3);
    auto* note = new Note;
    node.attach(note);
    node.attach(note);
    XMLWriter writer;
    writer.writeObject(node);
    EXPECT_EQ(
        writer.str(),
        R"(<RaidObject typeName="RaidObject" attachmentType="Note" n="1" controllerID="3"/>)");
}

TEST(System, ListsAndDeletesControllersByLibraryType) {
    PlainSystem system;
    std::uint32_t id = 0;
    for (int libType : {7, 3, 7, 12}) addAdapter(system, id++, libType);
    const auto listed = [&] {
        std::vector<std::uint32_t> ids;
        while (Adapter* adapter = system.getAdapter(ids.size())) {
            ids.push_back(adapter->getAdapterID());
        }
        return ids;
    };
    EXPECT_THAT(listed(), ElementsAre(1, 0, 2, 3));
    system.DeleteAdapters(EnumMebraLibType::Velk);
    EXPECT_THAT(listed(), ElementsAre(1, 3));
    EXPECT_EQ(system.getChildCount(), 2);
}

TEST(RefSystem, TheLastHandleDeletesTheTree) {
    RefSystem first(new PlainSystem);
    addChannel(addAdapter(*first, 0), 0);
    RefSystem second;
    second = first;
    first = first.GetSystem();
    first.Release();
    EXPECT_TRUE(!first);
    EXPECT_EQ(globalRaidObjectCounter, 3u);

    second = new PlainSystem;
    EXPECT_EQ(globalRaidObjectCounter, 1u);
}

TEST(FilterCollection, ListsBreadthFirstThenNarrowsAndSorts) {
    PlainSystem system;
    Adapter* adapter = addAdapter(system, 0);
    Channel* one = addChannel(adapter, 1);
    Channel* zero = addChannel(adapter, 0);
    HardDrive *c = addDisk(one, 0), *b = addDisk(zero, 9), *a = addDisk(zero, 2);

    FilterCollection query(adapter);
    const auto listed = [&] { return std::vector(query.begin(), query.end()); };
    EXPECT_THAT(listed(), ElementsAre(adapter, one, zero, c, b, a));
    query.apply("HardDrive", true);
    EXPECT_THAT(listed(), ElementsAre(a, b, c));

    struct Watched : RaidFilter {
        bool accept_object(RaidObject* object) override { return object->getDeviceID() > 0; }
        std::shared_ptr<int> owned = std::make_shared<int>();
    };
    auto* filter = new Watched;
    const std::weak_ptr<int> filtersOwn = filter->owned;
    EXPECT_EQ(query.apply(filter)->size(), 2);
    EXPECT_TRUE(filtersOwn.expired()) << "the derived filter's destructor must run";
    EXPECT_EQ(query.elementAt(-1), nullptr);

    query.resetFilters();
    EXPECT_EQ(query.size(), 6);
    EXPECT_EQ(diagnosticsOf(0x10, [] { EXPECT_EQ(FilterCollection(nullptr).size(), 0); }),
              "Constructing FilterCollection\nFilterCollection::resetFilters()\n"
              "FilterCollection::repackResultSet\nFilterCollection::size\n");
}

}  // namespace
