#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/ByteView.h"
#include "foundation/LDTree.h"
#include "transport/LifeTrace.h"

/// The page that describes one unit of a controller. It views the reply of a ZyrControllerConfig,
/// which must outlive it. The qualifier says which view reads the rest:
///
///     if (unit.getUT_Qualifier() == ZyrConfigPage::kDevice) {
///         const ZyrDeviceConfigPage device(unit.getUTPage());
class ZyrConfigPage {
public:
    static constexpr std::size_t kSize = 108;

    enum Qualifier : std::uint16_t { kDevice = 1, kChannel = 2 };

    explicit ZyrConfigPage(ByteView bytes) : page(bytes.sub(0, kSize)) {}

    std::uint16_t getUT_Qualifier() const { return page.le16(kQualifier); }
    ByteView getUTPage() const { return page; }

protected:
    _LDTree path() const { return _LDTree::read(page.sub(kPath)); }

    ByteView page;

private:
    static constexpr std::size_t kQualifier = 0, kPath = 4;

    LifeTrace trace_{"ZyrConfigPage"};
};
