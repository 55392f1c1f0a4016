#pragma once

class System;

/// A counted handle on a tree. The last handle to let go deletes the tree.
class RefSystem {
public:
    RefSystem();
    explicit RefSystem(System* system);
    RefSystem(const RefSystem& other);
    ~RefSystem();

    RefSystem& operator=(System* system);
    RefSystem& operator=(const RefSystem& other);

    /// Lets go of the tree held so far, then holds `system`, which may be null.
    void Set(System* system);
    void Set(const RefSystem& other);
    void Release();

    System* GetSystem() const { return system_; }
    System* operator->() const { return system_; }
    operator System*() const { return system_; }
    bool operator!() const { return system_ == nullptr; }

private:
    void DecrementRefCount();

    System* system_ = nullptr;
};
