#pragma once

class RaidObject;

/// A predicate for FilterCollection::apply(). This base accepts nothing.
class RaidFilter {
public:
    virtual ~RaidFilter() = default;
    virtual bool accept_object(RaidObject*) { return false; }
};
