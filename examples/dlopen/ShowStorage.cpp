// A C++ host that loads the library at run time and links nothing of it: it builds with the
// installed headers and -ldl alone. It prints the configuration document and the events of the
// first controller, and changes nothing. Run it as root:
//
//     show_storage_dlopen [LIBRARY-FILE]     (by default libMebraVelk.so.1, as the loader finds it)
//
// Through the object it reaches every virtual operation, and in the headers every inline member.
// The rest of the library's functions are not virtual: it asks the loader for those by their
// mangled names (`nm -D --defined-only libMebraVelk.so` lists them) and calls each as the plain
// function that the C++ ABI makes of it, with the object first.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "velk/VelkLib.h"

namespace {

// MebraLib::getSystemConfig(char**), MebraLib::freeBuffer(void*), Ret::getErrorMessage(char*).
using GetConfig = Ret(MebraLib*, char**);
using FreeBuffer = Ret(MebraLib*, void*);
using ErrorMessage = char*(const Ret*, char*);

template <typename Function>
Function* find(void* library, const char* name) {
    Function* function = reinterpret_cast<Function*>(dlsym(library, name));
    if (!function) std::fprintf(stderr, "%s\n", dlerror());
    return function;
}

}  // namespace

int main(int argc, char** argv) {
    void* library = dlopen(argc > 1 ? argv[1] : "libMebraVelk.so.1", RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return EXIT_FAILURE;
    }
    const auto get = find<decltype(GetMebraVelk)>(library, "GetMebraVelk");
    const auto getConfig = find<GetConfig>(library, "_ZN8MebraLib15getSystemConfigEPPc");
    const auto freeBuffer = find<FreeBuffer>(library, "_ZN8MebraLib10freeBufferEPv");
    const auto errorMessage = find<ErrorMessage>(library, "_ZNK3Ret15getErrorMessageEPc");
    if (!get || !getConfig || !freeBuffer || !errorMessage) return EXIT_FAILURE;

    // static_cast, since dynamic_cast would need the library's type information at link time.
    auto* velk = static_cast<VelkLib*>(get("dlopen"));
    if (!velk) return EXIT_FAILURE;

    // This host's heap is not the library's: a text goes back through freeBuffer(), never delete[].
    char* xml = nullptr;
    Ret ret = getConfig(velk, &xml);
    if (succeeded(ret) && std::fputs(xml, stdout) >= 0 && std::strstr(xml, "<Controller")) {
        // Addr's inline constructors serve; its copy constructor is not inline, so pass it by
        // reference and never copy it.
        const Addr controller(0);
        ret = velk->getEvents(controller, 0, &xml);  // virtual; frees the document
        if (succeeded(ret)) std::fprintf(stderr, "Events of controller 0: %s\n", xml);
    }
    if (failed(ret)) {
        char message[Ret::kMaxErrorMessage];
        std::fprintf(stderr, "Failed: %s\n", errorMessage(&ret, message));
    }

    freeBuffer(velk, xml);
    // The library deletes its object when it is unloaded.
    dlclose(library);
    return succeeded(ret) ? EXIT_SUCCESS : EXIT_FAILURE;
}
