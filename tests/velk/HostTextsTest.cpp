// What the library does with a text that a host gives it back: through freeBuffer(), or in the
// pointer of a call that hands out a new one. Only a text that it handed out, and that nobody has
// freed since, is freed; anything else costs an error entry and is not touched.

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "foundation/HandedTexts.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/velk/VelkTest.h"

namespace {

using testing::HasSubstr;

constexpr const char* kErrorLog = "/var/log/krerror.txt";
constexpr const char* kLeftAlone = "the library handed out and has not freed; left alone ***";

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

/// A text of the host's own at the start of a page whose page in front is not mapped: reading a
/// byte in front of it ends the process.
class PageAlignedText {
public:
    PageAlignedText()
        : size_(sysconf(_SC_PAGESIZE)),
          pages_(static_cast<char*>(mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
        munmap(pages_, size_);
        std::strcpy(text(), "<host/>");
    }
    ~PageAlignedText() { munmap(text(), size_); }

    char* text() const { return pages_ + size_; }

private:
    std::size_t size_;
    char* pages_;
};

class HostTexts : public VelkTest {
protected:
    struct Kind {
        const char* name;
        std::function<Ret(char**)> handOut;
        int code = 0;             ///< what the call answers
        std::size_t logSize = 0;  ///< the size of the text that a logs' call makes
        /// Whether the call writes its text in a buffer of the text's size before it copies it.
        bool buffered = false;
    };

    /// Each call that hands out a text, and frees what its pointer held. The controller has no
    /// logs to give, so the logs' calls only make a text and free it.
    std::vector<Kind> kinds() {
        rebuild();
        return {
            {"configuration", [&](char** text) { return lib.getSystemConfig(text); }, 0, 0, true},
            {"cached configuration", [&](char** text) { return lib.getCachedSystemConfig(text); },
             0, 0, true},
            {"events", [&](char** text) { return lib.getEvents(controllerAddr, 0, text); }},
            {"generic events",
             [&](char** text) { return lib.MebraLibPlugin::getEvents(controllerAddr, 0, text); }},
            {"tasks", [&](char** text) { return lib.getTasks(addrOf(mirror), text); }, 0, 0, true},
            {"generic tasks",
             [&](char** text) { return lib.MebraLibPlugin::getTasks(addrOf(mirror), text); }, 0, 0,
             true},
            {"logs",
             [&](char** text) {
                 unsigned long size = 0;
                 return lib.getControllerLog(controllerAddr, EnumLogTypeRequest{}, text, &size);
             },
             -1, 0x200200},
            {"two logs",
             [&](char** text) {
                 unsigned long size = 0;
                 return lib.getControllerLog(controllerAddr, EnumLogTypeRequest{}, text, &size,
                                             nullptr, nullptr);
             },
             -1, 0x300200},
        };
    }

    /// A text that the library handed out and then freed.
    char* freedText() {
        char* text = nullptr;
        EXPECT_THAT(lib.getSystemConfig(&text), IsSuccess());
        lib.freeBuffer(text);
        return text;
    }

    /// Runs `mistake` in a child, which must neither die nor fail: the error log then holds an
    /// entry for each of the `mistakes` that a text was left alone, and the calls that follow
    /// work as before.
    void expectNotedAndLeftAlone(const Kind& kind, std::size_t mistakes,
                                 const std::function<void()>& mistake) {
        ChildProcess child([&] {
            writeFile(kErrorLog);
            mistake();
            EXPECT_EQ(countOf(readFile(kErrorLog), kLeftAlone), mistakes) << readFile(kErrorLog);

            char* text = nullptr;
            EXPECT_EQ(kind.handOut(&text).getReturn(), kind.code);
            EXPECT_EQ(kind.handOut(&text).getReturn(), kind.code);
            lib.freeBuffer(text);
            EXPECT_EQ(countOf(readFile(kErrorLog), kLeftAlone), mistakes) << readFile(kErrorLog);
        });
        EXPECT_TRUE(child.succeeds());
    }

    sim::Array& mirror = controller.addArray(sim::Level::Raid1, controller.addDisks(2));
};

TEST_F(HostTexts, ATextOfTheHostsOwnIsLeftAlone) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        expectNotedAndLeftAlone(kind, 2, [&] {
            const PageAlignedText own;
            lib.freeBuffer(own.text());
            char* text = own.text();
            kind.handOut(&text);
            EXPECT_STREQ(own.text(), "<host/>");
            lib.freeBuffer(text);
        });
    }
}

TEST_F(HostTexts, ATextFreedAlreadyIsLeftAlone) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        expectNotedAndLeftAlone(kind, 1, [&] {
            char* text = nullptr;
            kind.handOut(&text);
            if (!text) lib.getSystemConfig(&text);  // the logs' call hands out none
            lib.freeBuffer(text);
            lib.freeBuffer(text);
        });
        expectNotedAndLeftAlone(kind, 1, [&] {
            char* text = freedText();
            kind.handOut(&text);
            lib.freeBuffer(text);
        });
    }
}

// A heap that gives the block freed last to the next request of its size puts the call's new text
// where the freed one was: the call must not take it for the text given back. Where the call asks
// for a buffer of the text's size first, a second text, freed after it, serves the buffer.
TEST_F(HostTexts, ATextFreedAlreadyIsToldFromTheNewTextInItsBlock) {
    SKIP_WITHOUT_OWN_HEAP();
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        expectNotedAndLeftAlone(kind, 1, [&] {
            char* text = nullptr;
            char* other = nullptr;
            Ret ret;
            std::size_t held;
            const char* freed;
            {
                const ReusingHeap heap;
                if (kind.logSize == 0) {
                    EXPECT_THAT(kind.handOut(&text), IsSuccess());
                    if (kind.buffered) {
                        EXPECT_THAT(kind.handOut(&other), IsSuccess());
                    }
                } else {
                    text = new char[kind.logSize];
                    EXPECT_TRUE(HandedTexts::admit(text));
                }
                held = HandedTexts::count();
                freed = text;
                lib.freeBuffer(text);
                lib.freeBuffer(other);
                ret = kind.handOut(&text);
            }
            EXPECT_EQ(ret.getReturn(), kind.code);
            EXPECT_EQ(HandedTexts::count(), held - 1 - (other ? 1 : 0) + (kind.code == 0 ? 1 : 0));
            if (kind.code == 0) {
                EXPECT_EQ(text, freed) << "the new text is elsewhere: this shows nothing";
                EXPECT_THAT(text, HasSubstr("<"));
                lib.freeBuffer(text);
            } else {
                EXPECT_EQ(text, nullptr);
            }
        });
    }
}

// The library's delete[] serves a host that links it, and forgets the text as it frees it.
TEST_F(HostTexts, ATextThatTheHostDeletedIsLeftAlone) {
    SKIP_WITHOUT_OWN_HEAP();
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        expectNotedAndLeftAlone(kind, 1, [&] {
            char* text = nullptr;
            lib.getSystemConfig(&text);
            delete[] text;
            kind.handOut(&text);
            lib.freeBuffer(text);
        });
    }
}

TEST_F(HostTexts, NullAndTheLibrarysOwnTextsNeedNoEntry) {
    const std::vector<Kind> all = kinds();
    writeFile(kErrorLog);
    char* text = nullptr;
    for (int round = 0; round < 2; ++round) {
        for (const Kind& kind : all) {
            if (kind.code == 0) kind.handOut(&text);
        }
    }
    EXPECT_THAT(text, HasSubstr("<ProgressCollection"));
    EXPECT_THAT(lib.freeBuffer(text), IsSuccess());
    EXPECT_THAT(lib.freeBuffer(nullptr), IsSuccess());
    EXPECT_EQ(readFile(kErrorLog), "");
}

}  // namespace
