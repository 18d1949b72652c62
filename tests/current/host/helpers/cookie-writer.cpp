// A host that writes cookies and has the library save them, for the tests
// that start many of it at once over one cookie file. Only the exported
// headers: it is what the processes of a media centre over one profile are.
//
//   kavra-cookie-writer shared PREFIX COUNT
//       Sets COUNT cookies PREFIXc0.. for the host PREFIX.example through
//       the manager's shared jar (the file "cookies" in the data directory),
//       prints "ready", waits for a line on standard input, then shuts the
//       manager down, which saves the file, and prints "saved".
//   kavra-cookie-writer churn FILE PREFIX
//       Over and over: a browser with the cookie file FILE of its own sets
//       one more cookie PREFIXc1.. (each for a host of its own,
//       PREFIXcN.example, so that no domain's limit evicts any) and is given
//       back, which saves the file; prints "saved N" after the N-th save.
//       Runs until it is killed, or its parent ends.
#include <Kavra.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/prctl.h>

namespace {

const int Day = 86400;

std::string cookieName(const std::string &prefix, int number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    return prefix + "c" + digits;
}

int shared(KAVRA::BrowserManager &manager, const std::string &prefix, int count)
{
    KAVRA::IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser)
        return 1;
    browser->Init(64, 64, 0, 0, false, 0);
    for (int i = 0; i < count; ++i)
        browser->SetCookie((prefix + ".example").c_str(), cookieName(prefix, i).c_str(), "v", Day);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    manager.Shutdown(true);
    std::printf("saved\n");
    std::fflush(stdout);
    return 0;
}

int churn(KAVRA::BrowserManager &manager, const std::string &file, const std::string &prefix)
{
    for (int saved = 1;; ++saved) {
        KAVRA::IKavraBrowser *browser = manager.CreateBrowser();
        if (!browser)
            return 1;
        browser->Init(64, 64, file.c_str(), 0, false, 0);
        const std::string name = cookieName(prefix, saved);
        browser->SetCookie((name + ".example").c_str(), name.c_str(), "v", Day);
        manager.DestroyBrowser(browser, true);
        std::printf("saved %d\n", saved);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s shared PREFIX COUNT | churn FILE PREFIX\n", argv[0]);
        return 2;
    }
    // A test that dies leaves no writer behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string mode = argv[1];
    KAVRA::BrowserManager manager;
    // The program name only: the rest is not for Qt.
    manager.Initialize(1, argv);
    if (mode == "shared")
        return shared(manager, argv[2], std::atoi(argv[3]));
    if (mode == "churn")
        return churn(manager, argv[2], argv[3]);
    return 2;
}
