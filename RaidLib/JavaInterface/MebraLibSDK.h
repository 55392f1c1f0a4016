#pragma once

#include <memory>

class MebraLib;

namespace krSDK {

/// Owns a library object of its own, beside the one that GetMebraVelk() shares.
class MebraLibSDK {
public:
    MebraLibSDK();
    ~MebraLibSDK();

    /// A VelkLib, or null if it could not be made.
    MebraLib* getLibHandle() const { return lib_.get(); }

private:
    const std::unique_ptr<MebraLib> lib_;
};

}  // namespace krSDK
