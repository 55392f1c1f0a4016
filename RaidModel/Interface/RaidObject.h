#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "RaidModel/Interface/Serializable.h"
#include "foundation/Addr2.h"
#include "foundation/log/MebraDebugTracer.h"
#include "foundation/xml/XmlAttributeList_C.h"

class SASPhy;
class SimpleXmlParser;

/// The number of live tree nodes in the process.
extern "C" std::uint32_t globalRaidObjectCounter;

/// A node of the storage tree.
///
/// A node owns its children, but its destructor does not delete them: deleteAllChildren() and
/// deleteChild() do, and so does the root. Hold a node that is not yet in a tree in an Owned<>.
class RaidObject : public Serializable {
public:
    static constexpr char kTypeName[] = "RaidObject";

    RaidObject();
    /// Takes the parent and the child pointers only. The children still belong to `other`.
    RaidObject(const RaidObject& other);
    /// Takes the child pointers only. The children still belong to `other`.
    RaidObject& operator=(const RaidObject& other);
    ~RaidObject() override;

    /// Nodes are equal when their extended addresses are.
    bool operator==(const RaidObject& other) const { return addr == other.addr; }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || Serializable::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    /// Writes the type name, the attachment's attributes and the IDs that are set.
    void writeTo(Writer* writer) const override;

    virtual void sortChildren() {}
    /// Takes `child` over, and reports it and all below it to this node and its ancestors. A null
    /// child is ignored. Pass it released: when memory runs out, the child is deleted if it could
    /// not be listed, and stays below this node if a report could not be filed.
    virtual void addChild(RaidObject* child);
    /// The same, before the child at `index`, or last when there is none.
    virtual void addChild(RaidObject* child, std::uint32_t index);
    /// Called for each object added anywhere below. Overrides stamp their ID into it and file it.
    virtual void descendantAdded(RaidObject*) {}
    virtual void readFrom(Reader*) {}

    /// Neither deletion prunes the lists that ancestors have filed the nodes in.
    void deleteChild(RaidObject* child);
    void deleteAllChildren();

    /// Takes over an object whose attributes join this node's element, and deletes the former one.
    void attach(Serializable* attachment);

    // The way up

    RaidObject* getParent() const { return parent_; }
    void setParent(RaidObject* parent) { parent_ = parent; }
    RaidObject* getRoot();
    /// True for null, which stands above every root.
    bool hasAncestor(const RaidObject* node) const;
    bool isAncestorOf(const RaidObject* node) const { return node && node->hasAncestor(this); }

    // The way down. What is not there is null.

    /// The direct children, without the copy that getChildren() makes.
    const std::vector<RaidObject*>& children() const { return children_; }
    std::vector<RaidObject*> getChildren() const { return children_; }
    std::int32_t getChildCount() const { return children_.size(); }
    std::int32_t getNumChildren() const { return getChildCount(); }
    RaidObject* getChild(std::int32_t index) const;

    /// Looks at all direct children before it enters the first one's subtree.
    RaidObject* getChild(const Addr& wanted, bool recursive) const;
    RaidObject* getChild(const Addr2& wanted, bool recursive) const;

    /// Appends the children, or those of a class, in pre-order. Below the first level, what `found`
    /// already holds is always skipped.
    void getChildren(std::vector<RaidObject*>& found, bool recursive, bool unique) const;
    void getChildren(std::vector<RaidObject*>& found, const char* className, bool recursive,
                     bool unique) const;

    /// Every node of a class below this one, each once, in pre-order.
    template <typename Node>
    std::vector<Node*> descendants() const;
    std::vector<SASPhy*> getSASPhys() const;

    /// The first node with this address, this node included. A logical drive is looked for in the
    /// whole tree, anything else in this subtree.
    RaidObject* getObject(const Addr& wanted);
    RaidObject* getObject(const Addr2& wanted);
    RaidObject* getObject(std::uint32_t adapterID, std::uint32_t arrayID,
                          std::uint32_t logicalDriveID, std::uint32_t channelID,
                          std::uint32_t deviceID);

    // The address

    const Addr& getAddr() const { return addr; }
    const Addr2& getAddr2() const { return addr; }
    /// For the ancestors and builders that give a node its IDs.
    Addr2& editAddr() { return addr; }

    std::uint32_t getAdapterID() const { return addr.getAdapterID(); }
    std::uint32_t getArrayID() const { return addr.getArrayID(); }
    std::uint32_t getLogicalDriveID() const { return addr.getLogicalDriveID(); }
    std::uint32_t getChannelID() const { return addr.getChannelID(); }
    std::uint32_t getDeviceID() const { return addr.getDeviceID(); }
    std::uint64_t getChunkID() const { return addr.getChunkID(); }
    std::uint32_t getItemID() const { return addr.getItemID(); }
    std::uint32_t getSASPhyID() const { return addr.getSASPhyID(); }
    EnumMebraLibType getMebraLibType() const { return addr.getMebraLibType(); }

protected:
    /// The traced scope of a constructor, a destructor or a tree operation.
    MebraDebugTracer traceScope(const char* name) const {
        return MebraDebugTracer(getMebraLibType(), MEBRA_DEBUG_TRACE_CORE_CONSTRUCT, name);
    }

    /// Reads from the parser's current item to the end of the element `tag`, or of the text, and
    /// collects that element's attributes in `attributes`. Each item of another element, and the
    /// start of a nested `tag`, goes to `onOtherItem`, which may build a child from the parser. If
    /// anything throws, the children built so far are deleted.
    void readElement(SimpleXmlParser& parser, const char* tag,
                     const std::function<void()>& onOtherItem = nullptr);

    /// Sets those parts of the address that `attributes` names.
    void initBaseAttributes();

    Addr2 addr;
    /// The element's attributes after a rebuild. They point into the caller's document.
    XmlAttributeList_C attributes{0, 1};

private:
    void announce(RaidObject* added);

    std::vector<RaidObject*> children_;
    RaidObject* parent_ = nullptr;
    std::unique_ptr<Serializable> attachment_;
};

/// `object` as a `Node`, or null when it is null or of another class.
template <typename Node>
Node* objectCast(RaidObject* object) {
    return object && object->isInstanceOf(Node::kTypeName) ? static_cast<Node*>(object) : nullptr;
}

template <typename Node>
const Node* objectCast(const RaidObject* object) {
    return objectCast<Node>(const_cast<RaidObject*>(object));
}

/// The entry at `index` of a list of nodes, or null past its end.
template <typename Node>
Node* entryAt(const std::vector<Node*>& list, std::size_t index) {
    return index < list.size() ? list[index] : nullptr;
}

/// Appends `node` to a list of nodes, unless one there has its address.
template <typename Node>
bool appendIfNewAddress(std::vector<Node*>& list, Node* node) {
    for (const Node* listed : list) {
        if (listed->getAddr2() == node->getAddr2()) return false;
    }
    list.push_back(node);
    return true;
}

/// Appends `object` to `list` if it is of the list's class, and tells whether it was.
template <typename Node>
bool fileIn(std::vector<Node*>& list, RaidObject* object) {
    Node* node = objectCast<Node>(object);
    if (node) list.push_back(node);
    return node != nullptr;
}

struct SubtreeDeleter {
    void operator()(RaidObject* node) const {
        node->deleteAllChildren();
        delete node;
    }
};

/// Owns a node that is in no tree yet, with all below it. release() hands it to addChild().
template <typename Node>
using Owned = std::unique_ptr<Node, SubtreeDeleter>;

/// A new node. Throws std::bad_alloc when there is no memory for it: a tree without the node
/// would be handed out as if whole, so the operation's boundary answers -3 instead.
template <typename Node, typename... Arguments>
Owned<Node> makeOwned(Arguments&&... arguments) {
    return Owned<Node>(new Node(std::forward<Arguments>(arguments)...));
}

/// The same for a rebuild, which must not read on past an element that nobody has consumed, and
/// relies on the throw.
template <typename Node, typename... Arguments>
Owned<Node> makeRebuilt(Arguments&&... arguments) {
    return makeOwned<Node>(std::forward<Arguments>(arguments)...);
}

template <typename Node>
std::vector<Node*> RaidObject::descendants() const {
    std::vector<RaidObject*> found;
    getChildren(found, Node::kTypeName, true, true);
    std::vector<Node*> nodes;
    nodes.reserve(found.size());
    for (RaidObject* object : found) nodes.push_back(static_cast<Node*>(object));
    return nodes;
}
