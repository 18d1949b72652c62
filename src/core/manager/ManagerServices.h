#ifndef KAVRA_MANAGERSERVICES_H
#define KAVRA_MANAGERSERVICES_H

#include <QString>

class CookieJar;
class QCoreApplication;
class QNetworkDiskCache;
class QObject;

namespace KAVRA {

// What the browser manager of every deliverable needs alike: the data
// directory, the application object, the network objects all browsers share,
// and event pumping.
namespace ManagerServices {

// A file or folder in the directory the library keeps its files in; the
// directory is created on demand.
QString storagePath(const QString &name);

// The process's application object. When there is none, a QApplication named
// "KavraBrowser" is made over the host's arguments (the count of the first
// such call is kept for good: the application refers to it for its whole
// life), on the offscreen platform when no display is there and the host
// chose no platform itself (through the application's own arguments: the
// environment is left alone); *created then tells so.
QCoreApplication *application(int argc, char **argv, bool *created);

// The cookie jar over the file "cookies" and the disk cache over the folder
// "cache" of the data directory, children of the owner; browsers share them.
CookieJar *createCookieJar(QObject *owner);
QNetworkDiskCache *createDiskCache(QObject *owner);

// Runs what is pending, including deletions deferred from the host's own
// code outside any event: Qt 5 holds those back until an event loop runs,
// and a host that only pumps never runs one. Work a Lifecycle parked runs as
// the pass starts. Returns whether anything ran.
bool processPendingEvents();

// Blocks until the next event or due timer, at most 50 ms (the longest a
// running loop goes without looking whether to stop), and runs what woke it,
// deferred deletions included: a 33 ms frame or a host timer fires when it
// is due, not at the end of a blind sleep.
void waitForWork();

// Runs an event loop of its own on the application's thread until
// QCoreApplication::quit (or exit), as QCoreApplication::exec does, but
// without telling the application it is about to quit when it returns: the
// engine's timer goes with that signal and would come back without its
// callback. Like exec, it starts with no quit pending from before and
// leaves none behind.
void runApplicationLoop();

} // namespace ManagerServices
} // namespace KAVRA

// The manager handle's special members, alike in every contract: the
// constructor makes the state, the destructor lets go of the handle's
// reference, assignment shares the other handle's state. Handles count
// their references: the state goes with the last one (two handles deleting
// one state freed it twice). BrowserManagerPrivate provides acquire() and
// a static release(d) that takes null. Expand inside namespace KAVRA, in
// the manager's source file.
#define KAVRA_BROWSER_MANAGER_HANDLE_MEMBERS()                                                     \
    BrowserManager::BrowserManager()                                                               \
        : d(new BrowserManagerPrivate)                                                             \
    { }                                                                                            \
    BrowserManager::~BrowserManager()                                                              \
    {                                                                                              \
        BrowserManagerPrivate::release(d);                                                         \
    }                                                                                              \
    BrowserManager &BrowserManager::operator=(const BrowserManager &other)                         \
    {                                                                                              \
        if (other.d != d) {                                                                        \
            if (other.d)                                                                           \
                other.d->acquire();                                                                \
            BrowserManagerPrivate::release(d);                                                     \
            d = other.d;                                                                           \
        }                                                                                          \
        return *this;                                                                              \
    }

#endif
