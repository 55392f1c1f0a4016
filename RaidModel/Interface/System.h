#pragma once

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Ret.h"
#include "foundation/os/osThreadLocker.h"

class Adapter;
class MebraLib;

/// The root of a tree. A controller family derives from it to build and count its controllers.
/// Unlike other nodes, a root deletes all below it when it is deleted.
class System : public RaidObject {
public:
    static constexpr char kTypeName[] = "System";

    explicit System(EnumMebraLibType libType);
    ~System() override;

    /// No two roots are equal, not even a root and itself.
    bool operator==(const System&) const { return false; }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }

    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, std::uint32_t index) override;
    void descendantAdded(RaidObject* descendant) override;

    /// Builds and adds the family's controllers.
    virtual void buildChildren(MebraLib* lib, Ret& ret) = 0;
    /// Builds and adds one controller. Answers -1 unless the family can do that.
    virtual void buildChildrenForSingleAdapter(MebraLib* lib, std::uint32_t adapterID, Ret& ret);
    /// Rebuilds the controllers from a configuration document, which must outlive them.
    virtual void buildChildren(SimpleXmlParser& parser);
    /// Counts the family's controllers. The body given here answers -1.
    virtual std::uint32_t getControllerCount(MebraLib* lib, Ret& ret) = 0;

    /// The controllers, by library type and then in the order added.
    Adapter* getAdapter(std::uint32_t position) const { return entryAt(adapters_, position); }
    std::uint32_t getNumAdapters() const { return adapters_.size(); }
    void DeleteAdapters(EnumMebraLibType libType);

    /// From now on children go to `proxy`, which is not owned, instead of to this root.
    void setProxy(RaidObject* proxy) { proxy_ = proxy; }

    /// The family that made this root. The root's own address has no library type.
    EnumMebraLibType getFamily() const { return family_; }

private:
    friend class RefSystem;

    osThreadLocker lock_;
    std::uint32_t references_ = 0;
    std::vector<Adapter*> adapters_;
    RaidObject* proxy_ = nullptr;
    EnumMebraLibType family_;
};
