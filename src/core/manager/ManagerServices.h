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
// chose no platform itself; *created then tells so.
QCoreApplication *application(int argc, char **argv, bool *created);

// The cookie jar over the file "cookies" and the disk cache over the folder
// "cache" of the data directory, children of the owner; browsers share them.
CookieJar *createCookieJar(QObject *owner);
QNetworkDiskCache *createDiskCache(QObject *owner);

// Runs what is pending, including deletions deferred from the host's own
// code outside any event: Qt 5 holds those back until an event loop runs,
// and a host that only pumps never runs one. Returns whether anything ran.
bool processPendingEvents();

} // namespace ManagerServices
} // namespace KAVRA

// The manager handle's special members, alike in every contract: the
// constructor makes the state, the destructor deletes what the handle still
// holds, assignment shares the other handle's state. Expand inside namespace
// KAVRA, in the manager's source file.
#define KAVRA_BROWSER_MANAGER_HANDLE_MEMBERS()                                                     \
    BrowserManager::BrowserManager()                                                               \
        : d(new BrowserManagerPrivate)                                                             \
    { }                                                                                            \
    BrowserManager::~BrowserManager()                                                              \
    {                                                                                              \
        delete d;                                                                                  \
    }                                                                                              \
    BrowserManager &BrowserManager::operator=(const BrowserManager &other)                         \
    {                                                                                              \
        d = other.d;                                                                               \
        return *this;                                                                              \
    }

#endif
