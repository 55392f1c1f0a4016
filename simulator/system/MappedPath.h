#pragma once

#include <climits>

namespace sim {

/// A path as the sandbox redirects it. Uses no heap: it serves calls made before main() too.
class MappedPath {
public:
    explicit MappedPath(const char* name);
    MappedPath(const MappedPath&) = delete;
    MappedPath& operator=(const MappedPath&) = delete;

    operator const char*() const { return path_; }

    bool isMapped() const { return path_ == buffer_; }
    /// Whether the name is that of a controller's device node.
    bool isNode() const { return isNode_; }

private:
    const char* path_;
    bool isNode_ = false;
    char buffer_[PATH_MAX];
};

}  // namespace sim
