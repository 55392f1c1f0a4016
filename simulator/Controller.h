#pragma once

#include <deque>
#include <memory>

#include "simulator/Array.h"
#include "simulator/ControllerSpec.h"
#include "simulator/Event.h"
#include "simulator/Request.h"
#include "simulator/devices/Disk.h"
#include "simulator/devices/SafteEnclosure.h"
#include "simulator/devices/SesEnclosure.h"

namespace sim {

/// An array that is there before the first request.
struct ArraySpec {
    std::string name = "Array";
    std::uint32_t id = 0;      ///< 0x1000 and its unit
    std::uint32_t blocks = 0;  ///< on each member; 0 for all that the smallest offers
    int stripeKiB = 64;
};

/// A controller with all that hangs on it, as a test describes, steers and inspects it. It owns its
/// devices and arrays, which live as long as it does.
class Controller : public ControllerSpec {
public:
    static constexpr std::uint8_t kFirstArrayUnit = 0xC0;

    explicit Controller(const ControllerSpec& spec) : ControllerSpec(spec) {}
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Describing the hardware. None of this raises an event; nonsense throws std::logic_error.

    Disk& addDisk(const DeviceSpec& spec = {});
    std::vector<Disk*> addDisks(int count, const DeviceSpec& spec = {});
    Device& addDevice(std::uint8_t type, const DeviceSpec& spec = {});
    SafteEnclosure& addSafte(const std::vector<Disk*>& slots, const DeviceSpec& spec = {});
    SesEnclosure& addSes(const std::vector<Disk*>& slots, const DeviceSpec& spec = {});
    Array& addArray(Level level, const std::vector<Disk*>& disks, const ArraySpec& spec = {});
    void makeSingle(Disk& disk, const std::string& name = "Single");
    /// A global spare, or one dedicated to `array`. An array has one spare slot: a second spare
    /// takes it, and the first then no longer matches.
    void makeSpare(Disk& disk, Array* array = nullptr);
    /// As another host deletes an array: the records of its members and spares are wiped, and they
    /// are free.
    void removeArray(Array& array);
    /// As another host deletes a spare: its record is wiped, and a dedicated one leaves its
    /// array's.
    void removeSpare(Disk& disk);

    // Things that happen. They raise the events that go with them.

    void pull(Device& device);
    /// Puts a pulled device back. A member comes back out of service.
    void insert(Device& device);
    /// Pulls `disk` if it is there, and puts a new disk with the same place in its slot: on the
    /// controller, and in every enclosure that holds it.
    Disk& replaceDisk(Disk& disk, DeviceSpec spec = {});
    void failDisk(Disk& disk);
    /// A member that is to be rebuilt goes out of service until that is done.
    void startTask(Array& array, TaskKind kind, std::size_t member = 0);
    /// Puts `disk` in a member's place, out of service.
    void replaceMember(Array& array, std::size_t member, Disk& disk);
    /// As an operator re-cables two disks: they trade channel, ID and port, so that each is listed
    /// and addressed by place where the other was. Their units go with them, and so do their places
    /// in arrays, as the firmware follows a drive; each member raises MovedMember. The records on
    /// the disks keep the places they were written with. Their slots stay theirs, but on a
    /// SATA-on-SAS controller, where each port is wired to one slot, they trade slots too.
    void tradePlaces(Disk& a, Disk& b);
    /// As an operator swaps two disks between the bays of their enclosures: each sits in the
    /// other's slot, in every enclosure that holds either. Their places on the controller stay.
    void tradeSlots(Disk& a, Disk& b);
    void queueEvent(const Event& event);
    /// Ends the tasks whose time is up. Every request does this first.
    void settle();

    // Faults. The first rule that matches answers; every alteration that matches is made.

    /// Answers in the firmware's place, so the request has no effect.
    void answer(Match match, Reply reply);
    void fail(Match match, Reply reply = firmwareStatus()) { answer(match, reply); }
    /// The answer is lost: the firmware carries the request out, and the ioctl answers `error`.
    void lose(Match match, int error = EIO);
    /// As the host dies: from the n-th request on, counted from 1, none reaches the firmware, and
    /// each ioctl answers an error.
    void cutOffFrom(int nth);
    /// Edits the reply on its way back. Its data is as long as the request's.
    void alter(Match match, std::function<void(const Request&, Reply&)> edit);
    void clearFaults();
    int openError = 0;  ///< errno for every open() of its device node

    // What it has been asked, failed requests included.

    bool logging = true;
    std::vector<Request> log;
    std::vector<Request> requests(Op op) const;
    /// The requests that change something.
    std::vector<Request> writes() const;
    void clearLog();

    // What it holds.

    /// The records that wait to be read, oldest first.
    std::deque<Bytes> events;
    /// In the order added, pulled ones included.
    const std::vector<std::unique_ptr<Device>>& devices() const { return devices_; }
    /// Those that exist, by unit.
    std::vector<Array*> arrays() const;
    /// Null if there is none, as with all of these.
    Array* findArray(std::uint32_t id) const;
    Device* findDevice(int channel, int id) const;
    /// 0x5000000000000000 and the host number << 16.
    std::uint64_t sasAddress() const;
    /// The length of its metadata records.
    std::size_t recordSize() const;
    /// Whether its devices are listed and addressed as on a parallel bus.
    bool isParallel() const;

    /// Serves a request whose header the driver has taken apart.
    Reply serve(Request request);

private:
    friend class Firmware;

    struct Rule {
        Match match;
        int seen = 0;
        Reply reply{};
        std::function<void(const Request&, Reply&)> edit{};
        /// Whether the reply of the firmware is lost on its way back, for `reply`.
        bool loses = false;

        bool takes(const Request& request);
    };

    template <typename Kind>
    Kind& attach(std::unique_ptr<Kind> device, const char* product);
    void resolve(Request& request) const;
    Bytes newRecord(const std::vector<Disk*>& disks, const ArraySpec& spec, bool mirrored) const;
    Array* announceArray(const Bytes& record);
    void establish(Array& array);
    void dissolve(Array& array);
    void assign(Disk& disk, Role role, std::uint32_t arrayId);
    std::string freeOsName() const;
    void setMemberState(Disk& disk, MemberState state);
    void raiseHotPlug(const Device& device, Event::Code code);
    void assemble();
    void saveRecord(const Array& array);
    void endTask(Array& array, Event::Code code);
    void rebuildOnSpares();
    void swapSlots(Disk& a, Disk& b);
    /// Every enclosure slot, empty ones too, as the disk that it holds.
    void forEachSlot(const std::function<void(Disk*&)>& visit);

    std::vector<std::unique_ptr<Device>> devices_;
    std::deque<Array> everyArray_;
    std::array<Array*, 0x100 - kFirstArrayUnit> arrayUnits_{};  // announced ones too
    std::vector<Rule> rules_;
};

}  // namespace sim
