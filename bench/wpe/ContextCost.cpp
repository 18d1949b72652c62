// What a browser's own network settings cost on the WPE engine, where the
// proxy and the disk cache belong to the browser's web context: the memory
// of the host process and of WPE's processes with BROWSERS browsers in the
// shared context, then with all but the first in contexts of their own (a
// cache folder each). A host of the current library, through its exported
// headers alone.
//
//   kavra-bench-wpe-context-cost [BROWSERS]   (default 5)
//
// Prints the resident, proportional and private sizes (kB, from
// /proc/PID/smaps_rollup) of this process and of each WPE process.
#include <Kavra.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

using namespace KAVRA;

namespace {

struct Size
{
    long rss = 0;
    long pss = 0;
    // Its own pages: what the process costs beyond what it shares.
    long uss = 0;
};

Size sizeOf(int pid)
{
    Size size;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        std::sscanf(line.c_str(), "Rss: %ld", &size.rss);
        std::sscanf(line.c_str(), "Pss: %ld", &size.pss);
        long kb = 0;
        if (std::sscanf(line.c_str(), "Private_Clean: %ld", &kb) == 1
            || std::sscanf(line.c_str(), "Private_Dirty: %ld", &kb) == 1)
            size.uss += kb;
    }
    return size;
}

void report(const char *what)
{
    const int self = getpid();
    const Size host = sizeOf(self);
    std::printf(
        "%s\n  host process   rss %ld  pss %ld  uss %ld\n", what, host.rss, host.pss, host.uss);
    Size children;
    DIR *proc = opendir("/proc");
    while (dirent *entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 2, "%c %d", &state, &parent) != 2 || parent != self)
            continue;
        const Size size = sizeOf(pid);
        children.rss += size.rss;
        children.pss += size.pss;
        children.uss += size.uss;
        std::printf("  %-14s rss %ld  pss %ld  uss %ld\n",
            line.substr(open + 1, close - open - 1).c_str(), size.rss, size.pss, size.uss);
    }
    closedir(proc);
    std::printf(
        "  WPE processes  rss %ld  pss %ld  uss %ld\n", children.rss, children.pss, children.uss);
}

// Loads a small page in each browser and pumps until every one shows it and
// the engine has settled.
void loadAll(BrowserManager &manager, const std::vector<IKavraBrowser *> &browsers)
{
    for (IKavraBrowser *browser : browsers)
        browser->LoadURL("data:text/html,<title>loaded</title><p>context cost</p>");
    for (int pass = 0; pass < 20000; ++pass) {
        manager.PumpEvents();
        bool all = true;
        for (IKavraBrowser *browser : browsers)
            all = all && browser->GetTitle() == "loaded";
        if (all)
            break;
        usleep(1000);
    }
    for (int pass = 0; pass < 1000; ++pass) {
        manager.PumpEvents();
        usleep(1000);
    }
}

std::vector<IKavraBrowser *> createBrowsers(BrowserManager &manager, int count)
{
    std::vector<IKavraBrowser *> browsers;
    for (int i = 0; i < count; ++i) {
        IKavraBrowser *browser = manager.CreateBrowser();
        browser->Init(320, 240, nullptr, nullptr, false, 0);
        browsers.push_back(browser);
    }
    return browsers;
}

} // namespace

int main(int argc, char **argv)
{
    const bool byCache = argc < 2 || std::string(argv[1]) != "proxy";
    const int count = argc > 2 ? std::atoi(argv[2]) : 5;
    BrowserManager manager;
    manager.SetEngine("wpe");
    manager.Initialize(argc, argv);

    std::vector<IKavraBrowser *> shared = createBrowsers(manager, count);
    loadAll(manager, shared);
    report("browsers in the shared context");
    for (IKavraBrowser *browser : shared)
        manager.DestroyBrowser(browser, true);
    for (int pass = 0; pass < 2000; ++pass) {
        manager.PumpEvents();
        usleep(1000);
    }

    char folder[] = "/tmp/kavra-context-cost-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    std::vector<IKavraBrowser *> own = createBrowsers(manager, count);
    for (int i = 1; i < count; ++i) {
        if (byCache)
            own[i]->SetCacheDirectory((std::string(folder) + "/" + std::to_string(i)).c_str(), 10);
        else
            own[i]->SetProxy("127.0.0.1", 1000 + i, 1, nullptr, nullptr);
    }
    loadAll(manager, own);
    report("all but the first in contexts of their own");
    manager.Shutdown(true);
    std::system((std::string("rm -rf ") + folder).c_str());
    return 0;
}
