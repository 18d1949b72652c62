#include "SnapshotArguments.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <libgen.h>
#include <unistd.h>

namespace {

std::string fileUrl(const char *path)
{
    return std::string("file://") + path;
}

// The bundled page: installed with the program, in the prefix's data folder,
// or else (a program run from the build tree) in the sources.
std::string demoPage()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        self[length] = '\0';
        const std::string installed
            = std::string(dirname(self)) + "/" + KAVRA_DEMO_PAGE_FROM_BINDIR;
        if (access(installed.c_str(), R_OK) == 0)
            return installed;
    }
    return KAVRA_DEMO_PAGE;
}

} // namespace

bool parseSnapshotArguments(int argc, char **argv, const char *program, SnapshotArguments &out)
{
    out.url = argc > 1 ? argv[1] : demoPage();
    if (out.url.find("://") == std::string::npos && out.url.rfind("about:", 0) != 0
        && out.url.rfind("data:", 0) != 0) {
        // A bare path: make it a file URL.
        char *absolute = realpath(out.url.c_str(), nullptr);
        if (!absolute) {
            std::fprintf(stderr, "%s: no such file: %s\n", program, out.url.c_str());
            return false;
        }
        out.url = fileUrl(absolute);
        std::free(absolute);
    }
    if (argc > 2)
        out.output = argv[2];
    if (argc > 3
        && (std::sscanf(argv[3], "%dx%d", &out.width, &out.height) != 2 || out.width <= 0
            || out.height <= 0 || out.width > 1280 || out.height > 720)) {
        std::fprintf(stderr, "%s: size must be WIDTHxHEIGHT, at most 1280x720\n", program);
        return false;
    }
    return true;
}
