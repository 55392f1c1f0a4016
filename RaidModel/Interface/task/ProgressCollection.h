#pragma once

#include <vector>

#include "RaidModel/Interface/task/Progress.h"

/// An ordered list of tasks, held by value.
class ProgressCollection {
public:
    bool operator==(const ProgressCollection&) const = default;

    void add(const Progress& task) { tasks_.push_back(task); }

    std::int32_t getSize() const { return tasks_.size(); }
    std::int32_t getProgressCount() const { return getSize(); }
    /// `position` must be below getSize().
    Progress& getProgress(std::int32_t position) { return tasks_[position]; }
    std::vector<Progress> getCollection() const { return tasks_; }

    /// Writes the "Progress" elements, with nothing between or around them.
    void writeTo(Writer* writer) const;
    /// Writes them inside a "ProgressCollection" element.
    void writeDocument(Writer* writer) const;
    /// The text of writeDocument(); empty when memory ran out.
    std::string toXML() const;

private:
    std::vector<Progress> tasks_;
};

/// Appends the task that `source.getProgress(Progress&)` reports, if that succeeds, and returns
/// its answer.
template <typename Source>
auto collectProgress(Source& source, ProgressCollection& tasks) {
    Progress task;
    const auto ret = source.getProgress(task);
    if (succeeded(ret)) tasks.add(task);
    return ret;
}
