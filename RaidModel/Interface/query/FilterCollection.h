#pragma once

#include <cstdint>
#include <vector>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/query/RaidFilter.h"

/// A node and all below it as one list in breadth-first order, to be narrowed and sorted. It owns
/// none of the nodes and does not follow later changes of the tree.
class FilterCollection {
public:
    using Comparator = bool (*)(const RaidObject*, const RaidObject*);

    /// A null root gives an empty collection.
    explicit FilterCollection(RaidObject* root);
    virtual ~FilterCollection();

    /// Keeps what `filter` accepts, then deletes the filter.
    virtual FilterCollection* apply(RaidFilter* filter);
    /// Keeps the instances of a class. Only the model's own classes have an order to sort by.
    virtual FilterCollection* apply(const char* className, bool sorted);
    /// A null comparator changes nothing.
    virtual void sort(Comparator less);
    /// Undoes all filters.
    virtual void resetFilters();

    /// Removes the null entries.
    void repackResultSet();

    std::int32_t size() const;
    /// Null outside the list.
    RaidObject* elementAt(std::int32_t position) const;

    auto begin() const { return results_.begin(); }
    auto end() const { return results_.end(); }

private:
    RaidObject* root_;
    std::vector<RaidObject*> results_;
};

/// The nodes of one class in the subtree of `root`, in breadth-first order unless `sorted`.
template <typename Node>
std::vector<Node*> allOf(RaidObject* root, bool sorted = false) {
    FilterCollection query(root);
    std::vector<Node*> nodes;
    for (RaidObject* object : *query.apply(Node::kTypeName, sorted)) {
        nodes.push_back(static_cast<Node*>(object));
    }
    return nodes;
}

// Orders by ID, in which an unset ID follows the usual ones. Devices and chunks go by channel
// first.
bool compareAdapters(const RaidObject* a, const RaidObject* b);
bool comparePhysicalDevices(const RaidObject* a, const RaidObject* b);
bool compareArrays(const RaidObject* a, const RaidObject* b);
bool compareLogicalDrives(const RaidObject* a, const RaidObject* b);
bool compareChannels(const RaidObject* a, const RaidObject* b);
bool compareChunks(const RaidObject* a, const RaidObject* b);
