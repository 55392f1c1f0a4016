#include "tests/fuzz/Forger.h"

#include <cstring>
#include <map>
#include <numeric>
#include <random>

#include "foundation/Diagnostics.h"
#include "tests/fuzz/Target.h"

using namespace sim;

namespace {

/// What tells one question from another.
struct Question {
    static constexpr std::uint8_t kAnyUnit = 0;

    std::uint8_t op, page, unit;

    static Question of(const Request& request) {
        constexpr Field kPageCode = u8(2), kLowLba = u8(5);
        const auto mix = [](unsigned hash, unsigned element) { return hash * 31 + element; };
        const unsigned path = std::accumulate(request.path.begin(), request.path.end(), 1u, mix);
        return {static_cast<std::uint8_t>(request.op),
                static_cast<std::uint8_t>(
                    get(request.cdb, request.op == Op::Read ? kLowLba : kPageCode)),
                static_cast<std::uint8_t>(1 + path % UINT8_MAX)};
    }

    bool covers(Question other) const {
        return op == other.op && page == other.page && (unit == kAnyUnit || unit == other.unit);
    }
};

struct Forgery {
    enum Kind : std::uint8_t { kData, kIoctlError, kStatus, kSense, kKinds };
    static constexpr std::size_t kLongest = 8;

    Question question;
    std::uint8_t nth;  ///< 0 for every time it is asked
    Kind kind;
    std::uint8_t length;
    std::uint16_t offset;
    std::uint8_t bytes[kLongest];

    void operator()(const Request&, Reply& reply) const {
        switch (kind) {
            case kIoctlError: reply.error = EIO; break;
            case kStatus: reply.status = bytes[0]; break;
            case kSense: reply = checkCondition(bytes[0], bytes[1], bytes[2]); break;
            default: putBytes(reply.data, offset, {bytes, bytes + size()});
        }
    }

    std::size_t size() const { return std::min<std::size_t>(length, kLongest); }
};

/// An input: two bytes, and then the forgeries as they lie in memory.
struct Plot {
    static constexpr std::size_t kVariant = 0, kVerbose = 1, kForgeries = 2;

    unsigned variant = 0;
    bool verbose = false;
    std::vector<Forgery> forgeries{};

    static Plot from(const Bytes& input) {
        Plot plot{static_cast<unsigned>(get(input, u8(kVariant)) % kVariants),
                  get(input, u8(kVerbose)) != 0};
        for (auto at = kForgeries; at + sizeof(Forgery) <= input.size(); at += sizeof(Forgery)) {
            std::memcpy(&plot.forgeries.emplace_back(), &input[at], sizeof(Forgery));
        }
        return plot;
    }

    Bytes bytes() const {
        Bytes input{static_cast<std::uint8_t>(variant), verbose};
        const auto* first = reinterpret_cast<const std::uint8_t*>(forgeries.data());
        input.insert(input.end(), first, first + forgeries.size() * sizeof(Forgery));
        return input;
    }
};

bool isAmong(const std::vector<Op>& ops, Op op) {
    return ops.empty() || std::ranges::find(ops, op) != ops.end();
}

struct Player : Forger {
    std::vector<Forgery> forgeries;

    void takeOver(Controller& controller, std::vector<Op> ops) override {
        for (const Forgery& forgery : forgeries) {
            const Op op{forgery.question.op};
            if (!isAmong(ops, op)) continue;
            const auto isAsked = [question = forgery.question](const Request& request) {
                return question.covers(Question::of(request));
            };
            controller.alter({.op = op, .where = isAsked, .nth = forgery.nth}, forgery);
        }
    }
};

struct Sample {
    Question question;
    Bytes reply;  ///< without the zeros at its end
};

/// The genuine replies of one variant, by op and page, so that rare questions get their share.
struct Recording : Forger {
    std::map<std::pair<int, int>, std::vector<Sample>> samples;

    void takeOver(Controller& controller, std::vector<Op> ops) override {
        controller.alter({}, [this, ops](const Request& request, Reply& reply) {
            if (!isAmong(ops, request.op)) return;
            Sample sample{Question::of(request), reply.data};
            while (!sample.reply.empty() && sample.reply.back() == 0) sample.reply.pop_back();
            samples[{sample.question.op, sample.question.page}].push_back(std::move(sample));
        });
    }
};

const auto& samplesOf(unsigned variant) {
    static std::vector<Recording> recordings(kVariants);
    if (recordings[variant].samples.empty()) play(variant, recordings[variant]);
    return recordings[variant].samples;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    void mutate(Plot& plot) {
        if (oneIn(50)) plot.variant = below(kVariants);
        plot.verbose = oneIn(50);
        // A run is dear, so try several things in one.
        do change(plot);
        while (!oneIn(3));
    }

private:
    void change(Plot& plot) {
        std::vector<Forgery>& forgeries = plot.forgeries;
        if (forgeries.empty() || oneIn(2)) {
            forgeries.push_back(forge(pickSample(plot)));
        } else if (oneIn(3)) {
            forgeries.erase(forgeries.begin() + below(forgeries.size()));
        } else {
            scramble(forgeries[below(forgeries.size())]);
        }
    }

    std::size_t below(std::size_t limit) { return random_() % limit; }
    bool oneIn(std::size_t chances) { return below(chances) == 0; }
    const auto& pick(const auto& range) { return *std::next(range.begin(), below(range.size())); }

    const Sample& pickSample(const Plot& plot) {
        const auto& samples = samplesOf(plot.variant);
        // Fields depend on each other, so often stay with the reply last forged.
        if (!plot.forgeries.empty() && oneIn(3)) {
            const Question last = plot.forgeries.back().question;
            const auto same = samples.find({last.op, last.page});
            if (same != samples.end()) return pick(same->second);
        }
        // Of two, the longer has more to forge.
        const Sample &one = pick(pick(samples).second), &other = pick(pick(samples).second);
        return one.reply.size() > other.reply.size() ? one : other;
    }

    /// Replies are mostly padding, so prefer the neighbourhood of a byte that is not 0.
    std::size_t pickOffset(const Bytes& reply) {
        constexpr std::size_t kBeyond = 16, kNear = 4;
        std::size_t offset = below(reply.size() + kBeyond);
        if (oneIn(3)) return offset;
        for (int tries = 0; tries < 20 && get(reply, u8(offset)) == 0; ++tries) {
            offset = below(reply.size() + 1);
        }
        return oneIn(2) ? offset : std::max(offset + below(2 * kNear), kNear) - kNear;
    }

    Forgery forge(const Sample& sample) {
        Forgery forgery{};
        forgery.question = sample.question;
        if (oneIn(3)) forgery.question.unit = Question::kAnyUnit;
        if (oneIn(4)) forgery.nth = 1 + below(6);
        if (oneIn(6)) forgery.kind = static_cast<Forgery::Kind>(below(Forgery::kKinds));
        forgery.length = forgery.kind == Forgery::kData ? 1 << below(1 + below(4)) : 3;
        forgery.offset = pickOffset(sample.reply);
        std::ranges::copy(slice(sample.reply, forgery.offset, Forgery::kLongest), forgery.bytes);
        scramble(forgery);
        return forgery;
    }

    void scramble(Forgery& forgery) {
        if (oneIn(6)) {
            std::ranges::fill(forgery.bytes, oneIn(3) ? 0 : UINT8_MAX);
        } else if (oneIn(5)) {
            forgery.bytes[0] = below(16);  // as most codes and counts are
        } else if (forgery.size() > 0) {
            LLVMFuzzerMutate(forgery.bytes, forgery.size(), forgery.size());
        }
    }

    std::minstd_rand random_;
};

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> plots;
    for (unsigned variant = 0; variant < kVariants; ++variant) {
        plots.push_back(Plot{variant}.bytes());
    }
    return plots;
}

void consume(Bytes input) {
    // The diagnostic lines print what was forged. The transport's would go to files.
    constexpr std::uint32_t kAllLines = ~static_cast<std::uint32_t>(Diagnostic::Transport);

    const Plot plot = Plot::from(input);
    universalDebugFlag = plot.verbose ? kAllLines : 0;
    Player player;
    player.forgeries = plot.forgeries;
    play(plot.variant, player);
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed) {
    Plot plot = Plot::from({data, data + size});
    Mutator(seed).mutate(plot);

    const Bytes input = plot.bytes();
    const std::size_t kept = std::min(input.size(), room);
    std::copy_n(input.begin(), kept, data);
    return kept;
}
