// Every operation that writes, called on a tree that another host has made stale: after the
// build, the hardware behind it changes, and then the operation is called without a build.
//
// It must either refuse and leave every drive, array and spare as it was, or do exactly what it
// does on a fresh tree. A refusal is -2 with API code 6 and no request carried out that changes
// something, or the answer of a failed request; a poll goes on after a refused reaction and
// answers 0. Where the drive or array that the call names is no longer the one the tree shows,
// only a refusal will do: the same call on a fresh tree acts on the newcomer, which it means.
// Each case runs twice, in two forked children of one parent, so that both
// start from the same hardware, tree and generator of array IDs: once on a tree built after the
// change, which gives the answer and the hardware to expect, and once on the stale tree. Both
// check what a host relies on afterwards: no crash or hang, no leak, the locks free and no host
// I/O left blocked.
//
// Where drives trade places, as an operator moves them, two drives trade their places on the
// controller, their slots, or both, on SAS, SATA and parallel SCSI, each with an enclosure that
// holds every drive. The call names the drives where the tree shows them; the fresh call, where
// they are now. The fresh build after the move must list each drive once, at its place now, and
// each array's members under it in their order; and the fresh call must do its work, for a move
// takes nothing from what a user may do with the drives.

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/SCSICommand.h"
#include "simulator/Sandbox.h"
#include "tests/velk/sweep/Sweep.h"
#include "velk/changes/ArrayID.h"
#include "velk/changes/Refusal.h"

namespace sweep {
namespace {

using enum EnumRaidLevel;

/// Of drives among the common storage's, d0 to d10.
using Indices = std::vector<int>;

/// What sets an operation apart, as flags.
enum Trait : unsigned {
    /// A poll answers 0 when a reaction is refused, and goes on.
    kPolls = 1,
    /// An identify that finds the drive in no slot answers a failure and lights nothing.
    kLights = 2,
    /// On SATA and SCSI it puts each drive's record back through the port that the record was
    /// saved from: a record whose port now holds another drive is a failure (-9).
    kRestoresByPort = 4,
    /// It runs on SATA where no case names a bus, and on SAS otherwise.
    kOnSata = 8,
};

/// One operation, and what the hardware may have become behind its back.
struct Operation {
    const char* name;
    /// Describes the hardware beyond the common storage; the tree is built after it.
    void (*arrange)(Sweep&);
    Ret (*act)(Sweep&);
    /// The drives that it means to use or change, the one that matters most first.
    Sweep::Disks (*drives)(Sweep&);
    /// The array that it acts on, or null.
    sim::Array* (*array)(Sweep&);
    /// What its address names, of kDrive (the first of `drives`, as what it is for), kDisk (the
    /// same, whatever it is for) and kArray.
    unsigned names;
    /// The kinds of staleness that apply, of kKinds.
    unsigned kinds;
    /// The drives that it reads or writes, as indices of the common storage's, the one that
    /// matters most first: those that trade places with another are drawn from them.
    Indices touches;
    /// Of Trait.
    unsigned traits = 0;
    /// For a poll, whose answer does not tell: whether it did its work, just after it.
    bool (*didItsWork)(const Sweep&) = nullptr;
};

/// What an address names.
constexpr unsigned kDrive = 1, kArray = 2, kDisk = 4;

struct Case;

/// One way in which the tree can have gone stale.
struct Kind {
    unsigned flag;
    const char* name;
    /// Answers which of what the operation names, of kDrive, kDisk and kArray, is no longer the
    /// one that the tree shows there.
    unsigned (*apply)(Sweep&, const Case&);
};

/// A bus, and an enclosure of the kind that goes with it, so that every drive sits in a slot.
struct Bus {
    Interface interface;
    const char* name;
    void (*enclose)(Sweep&);
};

/// What the common storage makes a drive.
enum class Cast { Member, Spare, Free, Single };

/// Two drives that trade places: one that the operation touches, of either role, and another of
/// the other role.
struct Pair {
    const char* name;
    Cast first, second;
};

/// How they trade: by their places on the controller (the ports of a parallel bus or SATA, the
/// IDs in a SAS controller's list), by their slots, or both, as a drive moved to another bay.
struct Move {
    bool places, slots;
};

/// One test: an operation on a tree gone stale in one way; where drives trade places, on a bus,
/// which two and how.
struct Case {
    const Operation* operation;
    const Kind* kind;
    const Bus* bus = nullptr;
    const Pair* pair = nullptr;
    const Move* move = nullptr;
};

/// All that an operation can change: every disk's place, role, record and sectors, and every
/// array, one line each.
std::vector<std::string> hardwareOf(const Controller& controller) {
    const auto hexOf = [](const Bytes& bytes) {
        std::ostringstream text;
        for (const std::uint8_t byte : bytes) {
            text << std::hex << std::setw(2) << std::setfill('0') << int{byte};
        }
        return text.str();
    };
    std::vector<std::string> lines;
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (!disk) continue;
        std::ostringstream line;
        line << "disk " << disk->channel << ":" << disk->id << " " << disk->serial
             << " present=" << disk->present << " role=" << static_cast<int>(disk->role)
             << " array=" << std::hex << disk->arrayId << std::dec << " failed=" << disk->failed
             << " blocked=" << disk->blocked << " record=" << hexOf(disk->metadata);
        for (const auto& [lba, sector] : disk->sectors) line << " " << lba << ":" << hexOf(sector);
        lines.push_back(line.str());
    }
    for (const sim::Array* array : controller.arrays()) {
        std::ostringstream line;
        line << "array " << int{array->unit} << " level=" << static_cast<int>(array->level)
             << " task=" << (array->task ? static_cast<int>(array->task->kind) : 0)
             << " priority=" << int{array->priority} << " cache=" << int{array->cacheMode}
             << " blocked=" << array->blocked << " bootable=" << array->bootable << " members=";
        for (const Member& member : array->members) {
            line << (member.disk ? member.disk->serial : "none") << "@" << member.first << "-"
                 << member.last << "/" << static_cast<int>(member.state) << ",";
        }
        line << " record=" << hexOf(array->record);
        lines.push_back(line.str());
    }
    // Which drive sits in each slot, and what its lights were last told.
    const auto serialOf = [](const Disk* disk) { return disk ? disk->serial : "none"; };
    for (const auto& device : controller.devices()) {
        std::ostringstream line;
        if (const auto* ses = dynamic_cast<const SesEnclosure*>(device.get())) {
            line << "enclosure " << int{ses->unit} << " ses";
            int position = 0;
            for (const SesEnclosure::Group& group : ses->groups) {
                for (const SesEnclosure::Element& element : group.elements) {
                    line << " element" << position++ << "=" << serialOf(element.disk) << "/"
                         << hexOf(element.control) << hexOf(element.arrayControl);
                }
            }
        } else if (const auto* safte = dynamic_cast<const SafteEnclosure*>(device.get())) {
            line << "enclosure " << int{safte->unit} << " safte";
            for (std::size_t slot = 0; slot < safte->slots.size(); ++slot) {
                line << " slot" << slot << "=" << serialOf(safte->slots[slot]) << "/"
                     << (slot < safte->lights.size() ? hexOf(safte->lights[slot]) : "")
                     << (safte->identifiedSlots.contains(static_cast<int>(slot)) ? "/identify"
                                                                                 : "");
            }
        } else {
            continue;
        }
        lines.push_back(line.str());
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// The words of a line by name: "role=1" is role, "0:00ff..." the sector 0. The first three
/// words name the line.
std::map<std::string, std::string> wordsOf(const std::string& line) {
    std::map<std::string, std::string> words;
    std::istringstream stream(line);
    std::string word, key;
    for (int i = 0; i < 3 && stream >> word; ++i) key += (i ? " " : "") + word;
    words[""] = key;
    while (stream >> word) {
        const std::size_t equals = word.find('='), colon = word.find(':');
        if (equals != std::string::npos) {
            words[word.substr(0, equals)] = word.substr(equals + 1);
        } else if (colon != std::string::npos) {
            words["sector " + word.substr(0, colon)] = word.substr(colon + 1);
        }
    }
    return words;
}

/// Where two texts of hexadecimal bytes differ, and up to 32 of those bytes.
std::string bytesChanged(const std::string& was, const std::string& is) {
    const std::size_t size = std::min(was.size(), is.size());
    std::size_t first = 0, last = size;
    while (first < size && was[first] == is[first]) ++first;
    while (last > first && was[last - 1] == is[last - 1]) --last;
    first &= ~std::size_t{1};
    last = std::min((last + 1) & ~std::size_t{1}, first + 64);
    std::ostringstream text;
    text << "bytes 0x" << std::hex << first / 2 << "-0x" << last / 2 - 1 << ": "
         << was.substr(first, last - first) << " -> " << is.substr(first, last - first);
    return text.str();
}

/// Word by word where a disk or an array is in both: what `is` has otherwise than `was`.
std::string differences(const std::vector<std::string>& was, const std::vector<std::string>& is) {
    std::map<std::string, std::map<std::string, std::string>> before, after;
    for (const std::string& line : was) before[wordsOf(line)[""]] = wordsOf(line);
    for (const std::string& line : is) after[wordsOf(line)[""]] = wordsOf(line);
    std::string text;
    for (const auto& [key, words] : after) {
        if (!before.contains(key)) {
            text += "  new: " + key + "\n";
            continue;
        }
        const auto& old = before[key];
        for (const auto& [name, value] : words) {
            const auto then = old.find(name);
            if (then == old.end()) {
                text += "  " + key + ": " + name + " written\n";
            } else if (then->second != value) {
                text += "  " + key + ": " + name + " " +
                        (name == "record" || name.starts_with("sector")
                             ? bytesChanged(then->second, value)
                             : then->second + " -> " + value) +
                        "\n";
            }
        }
        for (const auto& [name, value] : old) {
            if (!words.contains(name)) text += "  " + key + ": " + name + " zeroed\n";
        }
    }
    for (const auto& [key, words] : before) {
        if (!after.contains(key)) text += "  gone: " + key + "\n";
    }
    return text;
}

class StaleSweep : public Sweep, public WithParamInterface<Case> {
protected:
    const Operation& operation() const { return *GetParam().operation; }

    void SetUp() override {
        const Bus* bus = GetParam().bus;
        const bool onSata = operation().traits & kOnSata;
        controller.interface = bus ? bus->interface : onSata ? Interface::Sata : Interface::Sas;
        if (bus) bus->enclose(*this);
        operation().arrange(*this);
        rebuild();
        keepPlaces();
        // Drawn here, so that both children go on with the same generator of array IDs.
        randomWord();
    }

    /// On a tree built after the change: the answer, then the hardware afterwards.
    std::string onFreshTree();
    /// On the tree built before it, against what the fresh one did.
    void onStaleTree(const std::string& fresh);

private:
    /// Calls the operation, and checks what a host relies on afterwards. The answer, then the
    /// hardware just after the call.
    std::vector<std::string> call();
    /// The document of the last build lists each drive that is there once, at its present place,
    /// and each array's members that are there under it, in their order.
    void expectListedAsTheyAre() const;

    /// Whether the call sent a request that changes something, and the firmware carried it out.
    bool wrote_ = false;
    bool didItsWork_ = false;
};

std::vector<std::string> StaleSweep::call() {
    const Blocks blockedBefore = blocked();
    const std::uint32_t objects = globalRaidObjectCounter;
    controller.clearLog();
    std::vector<std::string> lines{PrintToString(operation().act(*this))};
    wrote_ = std::ranges::any_of(controller.writes(),
                                 [](const Request& request) { return request.succeeded; });
    didItsWork_ = !operation().didItsWork || operation().didItsWork(*this);
    const std::vector<std::string> hardware = hardwareOf(controller);
    lines.insert(lines.end(), hardware.begin(), hardware.end());

    EXPECT_EQ(globalRaidObjectCounter, objects) << "objects of the library";
    expectLocksFree();
    expectNoBlockLeft(blockedBefore);
    build();
    EXPECT_TRUE(noLeaks());
    return lines;
}

void StaleSweep::expectListedAsTheyAre() const {
    const auto placeOf = [](const Element& element) {
        return element["channelID"] + ":" + element["deviceID"];
    };
    const auto placeOfDisk = [](const Disk& disk) {
        return std::to_string(disk.channel) + ":" + std::to_string(disk.id);
    };
    std::map<std::string, std::vector<std::string>> listed;
    const std::vector<Element> drives = document.all("HardDrive");
    for (const Element& drive : drives) listed[drive["serialNumber"]].push_back(placeOf(drive));
    std::size_t present = 0;
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (!disk) continue;
        present += disk->present;
        const std::vector<std::string> where =
            disk->present ? std::vector{placeOfDisk(*disk)} : std::vector<std::string>();
        EXPECT_EQ(listed[disk->serial], where) << "where the fresh build lists " << disk->serial
                                               << ", at " << placeOfDisk(*disk) << " now";
    }
    EXPECT_EQ(drives.size(), present) << "drives in the fresh build";

    const auto expectMembers = [&](const sim::Path& path, const std::vector<const Disk*>& members) {
        std::vector<std::string> expected;
        bool missing = false;
        for (const Disk* disk : members) {
            if (disk && disk->present) {
                expected.push_back(placeOfDisk(*disk));
            } else {
                missing = true;
            }
        }
        const std::vector<Element> found = controllerElement().all("LogicalDrive");
        std::ostringstream text;
        text << std::hex;
        for (const int element : path) text << element;
        const auto logicalDrive = std::ranges::find_if(
            found, [&](const Element& element) { return element["LDPath"] == text.str(); });
        if (logicalDrive == found.end()) {
            ADD_FAILURE() << "the fresh build has no logical drive at " << PrintToString(path);
            return;
        }
        std::vector<std::string> chunks;
        for (const Element& chunk : logicalDrive->all("Chunk")) chunks.push_back(placeOf(chunk));
        EXPECT_EQ(chunks, expected) << "the members of the logical drive at " << text.str();
        EXPECT_EQ((*logicalDrive)["hasMissingMembers"], missing ? "true" : "false")
            << "whether the logical drive at " << text.str() << " misses a member";
    };
    for (const sim::Array* array : controller.arrays()) {
        std::vector<const Disk*> members;
        for (const Member& member : array->members) members.push_back(member.disk);
        expectMembers(array->path(), members);
    }
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (disk && disk->present && disk->role == sim::Role::Single) {
            expectMembers(disk->path(), {disk});
        }
    }
}

std::string StaleSweep::onFreshTree() {
    static_cast<void>(GetParam().kind->apply(*this, GetParam()));
    rebuild();
    keepPlaces();
    expectListedAsTheyAre();
    const std::vector<std::string> lines = call();
    if (const Move* move = GetParam().move) {
        // A move takes nothing from what a call can do on a fresh tree, but a restore's records
        // that go back by their ports to drives that have left them.
        const bool strayed = (operation().traits & kRestoresByPort) && move->places &&
                             GetParam().bus->interface != Interface::Sas;
        EXPECT_EQ(lines.front(), PrintToString(Ret(strayed ? Ret::kGeneralFailure : Ret::kSuccess)))
            << "on a fresh tree after the move";
        EXPECT_TRUE(didItsWork_) << "on a fresh tree after the move, the poll did its work";
    }
    return joined(lines);
}

void StaleSweep::onStaleTree(const std::string& fresh) {
    const bool gone = GetParam().kind->apply(*this, GetParam()) & operation().names;
    const std::vector<std::string> before = hardwareOf(controller);
    std::vector<std::string> after = call();
    const std::string answer = after.front();
    after.erase(after.begin());
    const std::vector<std::string> expected = linesOf(fresh);
    const auto held = [&](const char* how) {
        std::printf("%s, %s: %s, %s\n", operation().name, GetParam().kind->name, answer.c_str(),
                    how);
    };
    const bool unchanged = after == before;
    // What the address names now is another drive or array: only leaving it alone is right.
    if (answer == expected.front() && after == std::vector(expected.begin() + 1, expected.end()) &&
        (unchanged || !gone)) {
        return held("as on a fresh tree");
    }
    const std::string refusal = PrintToString(badParameter(Refusal::DriveInUse));
    if (answer == refusal && unchanged && !wrote_) return held("refused");
    if (answer.starts_with("{return -5,") && unchanged) return held("a request failed");
    // A poll's housekeeping sets the lights of every slot, as the fresh poll's does.
    const auto enclosuresIn = [](const std::vector<std::string>& lines, bool wanted) {
        std::vector<std::string> found;
        std::ranges::copy_if(lines, std::back_inserter(found), [&](const std::string& line) {
            return line.starts_with("enclosure ") == wanted;
        });
        return found;
    };
    const bool storageUnchanged = enclosuresIn(after, false) == enclosuresIn(before, false);
    const bool lightsAsFresh =
        enclosuresIn(after, true) ==
        enclosuresIn(std::vector(expected.begin() + 1, expected.end()), true);
    if ((operation().traits & kPolls) && storageUnchanged && lightsAsFresh) {
        return held("the reaction refused");
    }
    if ((operation().traits & kLights) && answer.starts_with("{return -2,") && unchanged &&
        !wrote_) {
        return held("found in no slot");
    }

    ADD_FAILURE() << (gone ? "what the call names is gone; " : "")
                  << "on the stale tree the answer is " << answer << ", on a fresh tree "
                  << expected.front() << ".\nWhat the stale call changed:\n"
                  << differences(before, after) << "Where that differs from the fresh call's:\n"
                  << differences(std::vector(expected.begin() + 1, expected.end()), after);
}

// The ways a tree goes stale.

constexpr unsigned kTaken = 1, kMadeAnew = 2, kSparePutIn = 4, kSwapped = 8, kTrade = 16,
                   kAll = kTaken | kMadeAnew | kSparePutIn | kSwapped | kTrade;

/// The first free drive of d3 to d6 that is not among `besides`.
Disk& freeDrive(Sweep& s, const Sweep::Disks& besides) {
    for (Disk* disk : {s.d[3], s.d[4], s.d[5], s.d[6]}) {
        if (disk->present && !disk->failed && disk->role == Role::Free &&
            std::ranges::find(besides, disk) == besides.end()) {
            return *disk;
        }
    }
    throw std::logic_error("no free drive left");
}

/// The other host's arrays and spares have IDs of their own.
constexpr std::uint32_t kTheirs = 0x7E1E0001, kAnew = 0x7E1E0002;

unsigned anotherHostsArray(Sweep& s, const Case& c) {
    const Operation& operation = *c.operation;
    Sweep::Disks theirs;
    for (Disk* disk : operation.drives(s)) {
        if (disk->role == Role::Member)
            s.controller.removeArray(*s.controller.findArray(disk->arrayId));
        if (disk->role == Role::Spare) s.controller.removeSpare(*disk);
        if (disk->present && theirs.size() < 2) theirs.push_back(disk);
    }
    if (theirs.size() < 2) theirs.push_back(&freeDrive(s, theirs));
    s.controller.addArray(Level::Raid0, theirs, {.name = "Theirs", .id = kTheirs});
    return kDrive | kArray;
}

/// Its drives too: their records name another array.
unsigned madeAnew(Sweep& s, const Case& c) {
    const Operation& operation = *c.operation;
    sim::Array& old = *operation.array(s);
    Sweep::Disks spares;
    for (const auto& device : s.controller.devices()) {
        auto* disk = dynamic_cast<Disk*>(device.get());
        if (disk && disk->role == Role::Spare && disk->arrayId == old.id()) spares.push_back(disk);
    }
    Sweep::Disks members;
    for (const Member& member : old.members) members.push_back(member.disk);
    const Level level = old.level;
    const std::string name = old.name();
    s.controller.removeArray(old);
    // Where a member is gone or failed, the other host takes a free drive instead.
    for (Disk*& disk : members) {
        if (!disk->present || disk->failed) disk = &freeDrive(s, members);
    }
    sim::Array& anew = s.controller.addArray(level, members, {.name = name, .id = kAnew});
    for (Disk* spare : spares) s.controller.makeSpare(*spare, &anew);
    return kDrive | kArray;
}

/// On a free drive, a global spare; a spare becomes the other kind; a member's array gets another.
unsigned sparePutIn(Sweep& s, const Case& c) {
    const Operation& operation = *c.operation;
    Disk& disk = *operation.drives(s).front();
    switch (disk.role) {
        case Role::Free: s.controller.makeSpare(disk); break;
        case Role::Spare: {
            const bool global = disk.arrayId == 0xFFFFFFFF;
            s.controller.removeSpare(disk);
            s.controller.makeSpare(disk, global ? &s.mirror : nullptr);
            break;
        }
        default: {
            // An array has one spare slot: its spare, if any, gives way to the new one.
            sim::Array* array = s.controller.findArray(disk.arrayId);
            for (const auto& device : s.controller.devices()) {
                auto* spare = dynamic_cast<Disk*>(device.get());
                if (spare && spare->role == Role::Spare && spare->arrayId == array->id()) {
                    s.controller.removeSpare(*spare);
                }
            }
            s.controller.makeSpare(freeDrive(s, {}), array);
        }
    }
    return 0;
}

/// Someone else's disk, with a partition table, in the place of the first drive that is there.
unsigned swapped(Sweep& s, const Case& c) {
    const Operation& operation = *c.operation;
    for (Disk* disk : operation.drives(s)) {
        if (!disk->present) continue;
        s.controller.replaceDisk(*disk).partition();
        return disk == operation.drives(s).front() ? kDrive | kDisk : 0;
    }
    return 0;
}

/// What the common storage makes each of its drives: d0, d1, d9 and d10 members, d2 the mirror's
/// spare and d7 a global one, d3 to d6 free, d8 a single drive. A restore's drives are what its
/// snapshot makes them.
Cast castOf(int index) {
    switch (index) {
        case 2:
        case 7: return Cast::Spare;
        case 3:
        case 4:
        case 5:
        case 6: return Cast::Free;
        case 8: return Cast::Single;
        default: return Cast::Member;
    }
}

/// Where the partner of a drive that the operation touches is sought after its own drives: the
/// global spare before the mirror's, which only what acts on the mirror touches.
constexpr int kPartners[] = {0, 1, 9, 10, 7, 2, 3, 4, 5, 6};

/// The indices of the two drives that trade places, or none where the operation touches no drive
/// of either role: the first it touches of either role that is there, and the first of the other
/// role that is there, of its own or else of the common storage.
std::optional<std::pair<int, int>> tradersOf(const Operation& operation, const Pair& pair,
                                             const std::function<bool(int)>& isThere) {
    for (const int first : operation.touches) {
        const Cast cast = castOf(first);
        if ((cast != pair.first && cast != pair.second) || !isThere(first)) continue;
        const Cast wanted = cast == pair.first ? pair.second : pair.first;
        for (const std::span<const int> partners :
             {std::span<const int>(operation.touches), std::span<const int>(kPartners)}) {
            for (const int second : partners) {
                if (second != first && castOf(second) == wanted && isThere(second)) {
                    return std::pair(first, second);
                }
            }
        }
    }
    return std::nullopt;
}

/// The call names the drives where the tree shows them, which is where the fresh call finds them
/// no more: it means the same drives, and what its address names is not gone.
unsigned tradePlaces(Sweep& s, const Case& c) {
    const auto traders =
        tradersOf(*c.operation, *c.pair, [&](int index) { return s.d[index]->present; });
    if (!traders) throw std::logic_error("no drives to trade places");
    Disk& first = *s.d[traders->first];
    Disk& second = *s.d[traders->second];
    if (c.move->places) s.controller.tradePlaces(first, second);
    if (c.move->slots) s.controller.tradeSlots(first, second);
    return 0;
}

const Kind kKinds[] = {
    {kTaken, "TakenByAnotherHost", anotherHostsArray}, {kMadeAnew, "MadeAnew", madeAnew},
    {kSparePutIn, "SparePutIn", sparePutIn},           {kSwapped, "DriveSwapped", swapped},
    {kTrade, "DrivesTradePlaces", tradePlaces},
};

// Where drives trade places, every drive sits in a slot: on SAS the shelf's SES-2 holds d0, d1
// and d3, and another the rest, so that a bay move may cross from one to the other; on SATA and
// parallel SCSI a SAF-TE processor holds them all, as on their backplanes.

void rackTheRest(Sweep& s) {
    s.controller.addSes({s.d[2], s.d[4], s.d[5], s.d[6], s.d[7], s.d[8], s.d[9], s.d[10]},
                        {.product = "Rookery E8"});
}
void safteForAll(Sweep& s) {
    s.safte = &s.controller.addSafte({s.d.begin(), s.d.end()}, {.product = "Rookery S12"});
}

const Bus kBuses[] = {
    {Interface::Sas, "Sas", rackTheRest},
    {Interface::Sata, "Sata", safteForAll},
    {Interface::Scsi, "Scsi", safteForAll},
};

const Pair kPairs[] = {
    {"MemberAndFree", Cast::Member, Cast::Free},
    {"MemberAndSpare", Cast::Member, Cast::Spare},
    {"SpareAndFree", Cast::Spare, Cast::Free},
    {"TwoMembers", Cast::Member, Cast::Member},
};

const Move kMoves[] = {{.places = true, .slots = false},
                       {.places = false, .slots = true},
                       {.places = true, .slots = true}};

std::string moveName(const Move& move, const Bus& bus) {
    if (move.places && move.slots) return "Bays";
    if (move.slots) return "Slots";
    return bus.interface == Interface::Sas ? "IDs" : "Ports";
}

// The operations.

void asItIs(Sweep&) {}
sim::Array* noArray(Sweep&) { return nullptr; }
sim::Array* theMirror(Sweep& s) { return &s.mirror; }
Sweep::Disks pairOfFreeDrives(Sweep& s) { return {s.d[3], s.d[4]}; }
Sweep::Disks firstFreeDrive(Sweep& s) { return {s.d[3]}; }
Sweep::Disks mirrorMembers(Sweep& s) { return {s.d[0], s.d[1]}; }
Sweep::Disks secondMemberFirst(Sweep& s) { return {s.d[1], s.d[0]}; }
Sweep::Disks dedicatedSpare(Sweep& s) { return {s.d[2]}; }
Ret writeThroughPassThrough(Sweep& s) {
    constexpr std::uint32_t kSector = 0x800;
    std::uint8_t sector[sim::kSectorSize] = {};
    std::fill(std::begin(sector), std::end(sector), 0xA5);
    SCSICommand write;
    write.initWrite(kSector, 1, sector, /*fua=*/false);
    return s.lib.scsiPassThruCommand(s.at(*s.d[3]), write);
}

Ret identifyOn(Sweep& s, const Addr& addr) {
    return s.lib.identifyDevice(addr, EnumIdentifyOption::On);
}

// Where an operation leaves a kind out, it is for want of what that kind changes: a creation has
// no array of its own to be made anew, and a global spare made anew is the same spare.
const Operation kOperations[] = {
    {"CreateRaid0", asItIs,
     [](Sweep& s) {
         return create(s, Raid0, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, noArray, kDrive, kAll & ~kMadeAnew, Indices{3, 4}},
    {"CreateRaid1", asItIs,
     [](Sweep& s) {
         return create(s, Raid1, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, noArray, kDrive, kAll & ~kMadeAnew, Indices{3, 4}},
    {"CreateRaid10", asItIs,
     [](Sweep& s) {
         return create(s, Raid10, {s.d[3], s.d[4], s.d[5], s.d[6]});
     },
     [](Sweep& s) {
         return Sweep::Disks{s.d[3], s.d[4], s.d[5], s.d[6]};
     },
     noArray, kDrive, kAll & ~kMadeAnew, Indices{3, 4, 5, 6}},
    {"CreateSingle", asItIs, [](Sweep& s) { return create(s, SimpleVolume, {s.d[3]}); },
     firstFreeDrive, noArray, kDrive, kAll & ~kMadeAnew, Indices{3}},
    {"CreateGlobalSpare", asItIs, [](Sweep& s) { return s.lib.createGlobalSpare(s.at(*s.d[3])); },
     firstFreeDrive, noArray, kDrive, kAll & ~kMadeAnew, Indices{3}},
    // The mirror's spare slot is emptied first: its members' records gain the new spare.
    {"CreateDedicatedSpare", emptyTheMirrorsSpareSlot, dedicateFirstFreeDrive, firstFreeDrive,
     theMirror, kDrive | kArray, kAll, Indices{3, 0, 1}},

    {"DeleteGlobalSpare", asItIs, [](Sweep& s) { return s.lib.deleteSpare(s.at(*s.d[7])); },
     [](Sweep& s) { return Sweep::Disks{s.d[7]}; }, noArray, kDrive, kAll & ~kMadeAnew, Indices{7}},
    {"DeleteDedicatedSpare", asItIs, [](Sweep& s) { return s.lib.deleteSpare(s.at(*s.d[2])); },
     dedicatedSpare, theMirror, kDrive, kAll, Indices{2, 0, 1}},

    // The mirror has a dedicated spare, which its deletion frees.
    {"DeleteArray", asItIs, [](Sweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); },
     mirrorMembers, theMirror, kArray, kAll, Indices{0, 1, 2}},
    {"Rename", asItIs,
     [](Sweep& s) { return s.lib.setLogicalDriveName(s.at(s.mirror), "Renamed"); }, mirrorMembers,
     theMirror, kArray, kAll, Indices{0, 1, 2}},
    {"Initialise", asItIs,
     [](Sweep& s) {
         return s.lib.initializeLogicalDrive(s.at(s.mirror), EnumInitMethod::Normal,
                                             EnumPriorityLevel::Low);
     },
     mirrorMembers, theMirror, kArray, kAll, Indices{0, 1, 2}},
    {"Verify", asItIs,
     [](Sweep& s) { return s.lib.synchronizeLogicalDrive(s.at(s.mirror), false); }, mirrorMembers,
     theMirror, kArray, kAll, Indices{0, 1, 2}},

    {"FailDrive", asItIs,
     [](Sweep& s) {
         s.allowFailingDrives();
         return s.lib.downHardDrive(s.at(*s.d[1]), true);
     },
     secondMemberFirst, theMirror, kDrive, kAll, Indices{1, 0, 2}},
    {"RebuildDrive", [](Sweep& s) { s.controller.failDisk(*s.d[1]); },
     [](Sweep& s) {
         return s.lib.setDeviceState(s.at(*s.d[1]), EnumPhysicalDeviceState::Rebuilding);
     },
     secondMemberFirst, theMirror, kDrive, kAll, Indices{1, 0, 2}},
    {"Reactivate", [](Sweep& s) { s.controller.failDisk(*s.d[0]); },
     [](Sweep& s) {
         return s.lib.setLogicalDriveState(s.at(s.mirror), EnumLogicalDeviceState::Optimal);
     },
     mirrorMembers, theMirror, kArray, kAll, Indices{0, 1, 2}},

    // Onto the free drives, which the tree shows all of after the wipe: it has no array to be made
    // anew. On SATA and SCSI the snapshot holds every drive's record, on SAS the arrays and spares.
    {"RestoreArrays", saveArraysAndWipe, [](Sweep& s) { return s.restore(); }, mirrorMembers,
     noArray, 0, kAll & ~kMadeAnew, Indices{0, 1, 7}, kRestoresByPort},
    {"RestoreArraysWithSpare", saveAllAndWipe, [](Sweep& s) { return s.restore(); }, mirrorMembers,
     noArray, 0, kAll & ~kMadeAnew, Indices{0, 1, 2, 7}, kRestoresByPort},
    // Over the configuration as it stands, and onto the drives freed since.
    {"RestoreDrives", [](Sweep& s) { s.save(); }, [](Sweep& s) { return s.restore(); },
     mirrorMembers, theMirror, 0, kAll, Indices{0, 1, 2}, kRestoresByPort | kOnSata},
    {"RestoreDrivesOntoFreeDrives", saveAllAndWipe, [](Sweep& s) { return s.restore(); },
     mirrorMembers, noArray, 0, kAll & ~kMadeAnew, Indices{0, 1, 2, 7}, kRestoresByPort | kOnSata},

    // The lights of the slots that hold the drives, as the enclosures have them now. A drive is
    // lit whatever it is for, and an array's drives whatever array they make.
    {"IdentifyDrive", asItIs, [](Sweep& s) { return identifyOn(s, s.at(*s.d[3])); }, firstFreeDrive,
     noArray, kDisk, kAll & ~kMadeAnew, Indices{3}, kLights},
    {"IdentifyArray", asItIs, [](Sweep& s) { return identifyOn(s, s.at(s.mirror)); }, mirrorMembers,
     theMirror, 0, kAll, Indices{0, 1}, kLights},
    // A host's own command, here one that writes a sector, goes only to the drive that it names.
    {"PassThroughWrite", asItIs, writeThroughPassThrough, firstFreeDrive, noArray, kDisk,
     kAll & ~kMadeAnew, Indices{3}},

    // Where the mirror's own spare has become a global one, the stale poll finds it no longer the
    // mirror's and puts the other global spare to work, which is as sound as the fresh poll's
    // choice but not the same: that kind is left out. So it is where drives trade places, and the
    // stale poll may not put the mirror's spare to work: there the mirror has only its own.
    {"PollActivatesSpare", [](Sweep& s) { s.controller.pull(*s.d[1]); },
     [](Sweep& s) { return s.poll(); }, dedicatedSpare, theMirror, 0, kAll & ~kSparePutIn & ~kTrade,
     Indices{}, kPolls},
    {"PollActivatesItsOwnSpare",
     [](Sweep& s) {
         s.controller.removeSpare(*s.d[7]);
         s.controller.pull(*s.d[1]);
     },
     [](Sweep& s) { return s.poll(); }, dedicatedSpare, theMirror, 0, kTrade, Indices{2, 0, 1},
     kPolls,
     [](const Sweep& s) {
         return std::ranges::find(s.mirror.members, s.d[2], &Member::disk) !=
                s.mirror.members.end();
     }},
    // A host that built before the loss and only polls: the pass goes by what the controller
    // reports now. An array made anew is not the tree's, and the stale poll leaves it to a host
    // that has built again; the loss itself changes the storage, so that is no refusal to compare.
    {"PollWhileAMemberFails", asItIs,
     [](Sweep& s) {
         s.controller.pull(*s.d[1]);
         return s.poll();
     },
     dedicatedSpare, theMirror, 0, kAll & ~kSparePutIn & ~kTrade & ~kMadeAnew, Indices{}, kPolls,
     [](const Sweep& s) {
         return std::ranges::find(s.mirror.members, s.d[2], &Member::disk) !=
                s.mirror.members.end();
     }},
    // The firmware asks for an initialisation and a verify of the mirror.
    {"PollReactions",
     [](Sweep& s) {
         for (const std::uint8_t code : {0x51, 0x52}) {
             s.controller.queueEvent({.path = s.mirror.path(), .category = 6, .code = code});
         }
     },
     [](Sweep& s) { return s.poll(); }, mirrorMembers, theMirror, 0, kAll, Indices{0, 1, 2}, kPolls,
     [](const Sweep& s) { return s.mirror.task.has_value(); }},
};

TEST_P(StaleSweep, RefusesOrDoesAsOnAFreshTree) {
    const Outcome fresh = inChild([this] { return onFreshTree(); });
    EXPECT_TRUE(fresh.passed) << "on a fresh tree the call " << fresh.how;
    // What the fresh call did is there unless it crashed: the stale call is still held to it.
    if (fresh.said.empty()) return;
    const Outcome stale = inChild([&] {
        onStaleTree(fresh.said);
        return std::string();
    });
    EXPECT_TRUE(stale.passed) << "on the stale tree the call " << stale.how;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.operation->name << " " << c.kind->name;
    if (c.bus)
        *out << " " << c.bus->name << " " << c.pair->name << " " << moveName(*c.move, *c.bus);
}

#ifndef VELK_STALE_STRIDE
#define VELK_STALE_STRIDE 1
#endif

/// Of the moves of each pair on each bus, those that a case is made of: one in this many, so that
/// under the sanitizers or an emulator, where a case takes many times as long, the sweep stays
/// short. The moves taken rotate with the operation, the bus and the pair, so that each operation
/// still meets every pair on every bus, and every move on every bus and with every pair.
constexpr std::size_t kTradeStride = VELK_STALE_STRIDE;

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (std::size_t o = 0; o < std::size(kOperations); ++o) {
        const Operation& operation = kOperations[o];
        for (const Kind& kind : kKinds) {
            if (!(operation.kinds & kind.flag)) continue;
            if (kind.flag != kTrade) {
                cases.push_back({&operation, &kind});
                continue;
            }
            for (std::size_t b = 0; b < std::size(kBuses); ++b) {
                for (std::size_t p = 0; p < std::size(kPairs); ++p) {
                    if (!tradersOf(operation, kPairs[p], [](int) { return true; })) continue;
                    for (std::size_t m = 0; m < std::size(kMoves); ++m) {
                        if ((o + b + p + m) % kTradeStride != 0) continue;
                        cases.push_back({&operation, &kind, &kBuses[b], &kPairs[p], &kMoves[m]});
                    }
                }
            }
        }
    }
    return cases;
}

std::string nameOf(const TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = std::string(c.operation->name) + "_" + c.kind->name;
    if (c.bus)
        name +=
            std::string("_") + c.bus->name + "_" + c.pair->name + "_" + moveName(*c.move, *c.bus);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Operations, StaleSweep, ValuesIn(everyCase()), nameOf);

}  // namespace
}  // namespace sweep
