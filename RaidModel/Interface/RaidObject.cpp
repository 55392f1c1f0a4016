#include "RaidModel/Interface/RaidObject.h"

#include <algorithm>
#include <unordered_set>

#include "RaidModel/Interface/sas/SASPhy.h"
#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/xml/SimpleXmlParser.h"

std::uint32_t globalRaidObjectCounter = 0;

namespace {

/// Appends matching nodes to a caller's list, knowing at once whether it already holds one.
class Collector {
public:
    Collector(std::vector<RaidObject*>& found, const char* className)
        : found_(found), held_(found.begin(), found.end()), className_(className) {}

    void collectBelow(const RaidObject& node, bool recursive, bool unique) {
        for (RaidObject* child : node.children()) {
            if (!className_ || child->isInstanceOf(className_)) {
                const bool isNew = held_.insert(child).second;
                if (isNew || !unique) found_.push_back(child);
            }
            if (recursive) collectBelow(*child, true, true);
        }
    }

private:
    std::vector<RaidObject*>& found_;
    std::unordered_set<const RaidObject*> held_;
    const char* className_;
};

}  // namespace

RaidObject::RaidObject() {
    const auto scope = traceScope("RaidObject::RaidObject()");
    ++globalRaidObjectCounter;
}

RaidObject::RaidObject(const RaidObject& other)
    : Serializable(other), children_(other.children_), parent_(other.parent_) {
    const auto scope = traceScope("RaidObject::RaidObject(const RaidObject &)");
    ++globalRaidObjectCounter;
}

RaidObject& RaidObject::operator=(const RaidObject& other) {
    children_ = other.children_;
    return *this;
}

RaidObject::~RaidObject() {
    const auto scope = traceScope("RaidObject::~RaidObject()");
    attachment_.reset();
    --globalRaidObjectCounter;
}

void RaidObject::addChild(RaidObject* child) { RaidObject::addChild(child, children_.size()); }

void RaidObject::addChild(RaidObject* child, std::uint32_t index) {
    if (!child) return;
    // The child is this node's from the call on: if there is no room to list it, it goes.
    Owned<RaidObject> owned(child);
    children_.insert(children_.begin() + std::min<std::size_t>(index, children_.size()), child);
    owned.release();
    child->setParent(this);
    announce(child);
}

void RaidObject::announce(RaidObject* added) {
    for (RaidObject* node = this; node; node = node->parent_) node->descendantAdded(added);
    for (RaidObject* below : added->children_) announce(below);
}

void RaidObject::deleteChild(RaidObject* child) {
    const auto scope = traceScope("RaidObject::deleteChild (RaidObject* pChildIN)");
    const auto position = std::find(children_.begin(), children_.end(), child);
    if (position == children_.end()) return;
    children_.erase(position);
    SubtreeDeleter()(child);
}

void RaidObject::deleteAllChildren() {
    const auto scope = traceScope("RaidObject::deleteAllChildren()");
    for (RaidObject* child : children_) SubtreeDeleter()(child);
    children_.clear();
}

void RaidObject::attach(Serializable* attachment) {
    if (attachment != attachment_.get()) attachment_.reset(attachment);
}

RaidObject* RaidObject::getRoot() { return parent_ ? parent_->getRoot() : this; }

bool RaidObject::hasAncestor(const RaidObject* node) const {
    return parent_ == node || (parent_ && parent_->hasAncestor(node));
}

RaidObject* RaidObject::getChild(std::int32_t index) const {
    return index < 0 ? nullptr : entryAt(children_, index);
}

void RaidObject::getChildren(std::vector<RaidObject*>& found, bool recursive, bool unique) const {
    getChildren(found, nullptr, recursive, unique);
}

void RaidObject::getChildren(std::vector<RaidObject*>& found, const char* className, bool recursive,
                             bool unique) const {
    Collector(found, className).collectBelow(*this, recursive, unique);
}

std::vector<SASPhy*> RaidObject::getSASPhys() const { return descendants<SASPhy>(); }

void RaidObject::writeTo(Writer* writer) const {
    writer->writeString("typeName", typeName());
    writer->writeString("attachmentType", attachment_ ? attachment_->typeName() : "none");
    if (attachment_) attachment_->writeTo(writer);
    if (getMebraLibType() != EnumMebraLibType::None) {
        writer->writeInt("mebralibType", codeOf(getMebraLibType()));
    }
    writer->writeAddr(getAddr());
}

void RaidObject::readElement(SimpleXmlParser& parser, const char* tag,
                             const std::function<void()>& onOtherItem) {
    try {
        bool opened = false;
        do {
            if (!parser.tagIs(tag) || (opened && parser.foundStartTag())) {
                if (onOtherItem) onOtherItem();
            } else if (parser.foundEndTag()) {
                return;
            } else {
                opened = true;
                attributes.Append(parser.getName(), parser.getValue());
            }
        } while (parser.parseNext());
    } catch (...) {
        // We are inside a constructor, so nobody else will ever hold this node.
        deleteAllChildren();
        throw;
    }
}

void RaidObject::initBaseAttributes() {
    static constexpr struct {
        const char* name;
        void (Addr::*set)(std::uint32_t);
    } kIDs[] = {
        {"controllerID", &Addr::setAdapterID},
        {"arrayID", &Addr::setArrayID},
        {"logicalDriveID", &Addr::setLogicalDriveID},
        {"channelID", &Addr::setChannelID},
        {"deviceID", &Addr::setDeviceID},
        {"itemID", &Addr::setItemID},
        {"phyID", &Addr::setSASPhyID},
    };
    for (const auto& [name, set] : kIDs) {
        if (attributes.Exists(name)) (addr.*set)(attributes.GetULong(name));
    }
    if (attributes.Exists("chunkID")) addr.setChunkID(attributes.GetU64("chunkID"));
    if (attributes.Exists("mebralibType")) {
        addr.setMebraLibType(static_cast<EnumMebraLibType>(attributes.GetULong("mebralibType")));
    }
}
