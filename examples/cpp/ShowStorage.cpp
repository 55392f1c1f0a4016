// A C++ host: prints the configuration document. It changes nothing. Run it as root.

#include <cstdio>
#include <cstdlib>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "velk/VelkLib.h"

int main() {
    auto* velk = static_cast<VelkLib*>(GetMebraVelk("show"));
    if (!velk) return EXIT_FAILURE;

    char* xml = nullptr;
    const Ret ret = velk->getSystemConfig(&xml);
    if (succeeded(ret)) {
        std::fputs(xml, stdout);
    } else {
        char message[Ret::kMaxErrorMessage];
        std::fprintf(stderr, "No configuration: %s\n", ret.getErrorMessage(message));
    }

    // A call that hands out a text frees the one that the pointer holds: once freed here, the
    // pointer must be null again before it serves another call.
    velk->freeBuffer(xml);
    ReleaseMebraVelk();
    return succeeded(ret) ? EXIT_SUCCESS : EXIT_FAILURE;
}
