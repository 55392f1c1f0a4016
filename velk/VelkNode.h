#pragma once

#include <utility>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Diagnostics.h"

/// Stands between a model class and the family's class `Self`, and gives that its type name and its
/// diagnostic lines. `Self` declares kTypeName.
template <typename Self, typename Base>
class VelkNode : public Base {
public:
    using Base::Base;

    VelkNode() = default;
    VelkNode(const VelkNode&) = default;
    VelkNode& operator=(const VelkNode&) = delete;
    ~VelkNode() override { diagnose(Diagnostic::Destruction, "Destructing %s\n", Self::kTypeName); }

    bool isInstanceOf(const char* name) const override {
        return Base::sameName(name, Self::kTypeName) || Base::isInstanceOf(name);
    }
    const char* typeName() const override { return Self::kTypeName; }

protected:
    /// For the constructor that the builder uses. The default and copy constructors are silent.
    static void traceConstruction() {
        diagnose(Diagnostic::Construction, "Constructing %s\n", Self::kTypeName);
    }
};

/// makeOwned() for a builder: writes the creation line first.
template <typename Node, typename... Arguments>
Owned<Node> makeAnnounced(Arguments&&... arguments) {
    diagnose(Diagnostic::Creation, "new %s\n", Node::kTypeName);
    return makeOwned<Node>(std::forward<Arguments>(arguments)...);
}
