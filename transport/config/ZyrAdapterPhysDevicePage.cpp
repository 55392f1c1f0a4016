#include "transport/config/ZyrAdapterPhysDevicePage.h"

namespace {

constexpr std::uint8_t kDeviceListPage = 1;

}  // namespace

ZyrAdapterPhysDevicePage::ZyrAdapterPhysDevicePage(int adapterID, const _LDTree& channelPath,
                                                   std::uint8_t slice)
    : LinuxZyronaCommand(adapterID, channelPath, kUsualDataSize, "ZyrAdapterPhysDevicePage") {
    getPage(slice);
}

void ZyrAdapterPhysDevicePage::getPage(std::uint8_t slice) {
    issue(readingPage(kDeviceListPage, slice),
          {.request = {"\n\nInput buffer\n", ZyronaRequest::kSize, Rows::Bytes},
           .reply = {"\n\nOutput buffer (AdapterPhysDevicePage)\n", kBriefDump}});
}

template <typename Record>
bool ZyrAdapterPhysDevicePage::readDevice(std::uint16_t index, std::uint16_t limit,
                                          ZyrDeviceDef& device) const {
    if (index >= getPhysDevCount() || index >= limit) return false;

    Record record;
    const std::size_t size = record.bytes.size();
    reply().sub(kFirstRecord + index * size).copyTo(record.bytes.data(), size);
    device = ZyrDeviceDef(&record);
    return true;
}

bool ZyrAdapterPhysDevicePage::getSCSIDevice(std::uint16_t index, ZyrDeviceDef& device) const {
    return readDevice<_SCSIDeviceDef>(index, kMaxSCSIDevices, device);
}

bool ZyrAdapterPhysDevicePage::getSASDevice(std::uint16_t index, ZyrDeviceDef& device) const {
    return readDevice<_SASDeviceDef>(index, kMaxSASDevices, device);
}
