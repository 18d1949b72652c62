#ifndef KAVRA_WPECONTEXT_H
#define KAVRA_WPECONTEXT_H

#include <QString>

struct _WebKitWebContext;

namespace KAVRA {

// What WebKit fixes per web context: the disk cache's directory and the
// proxy live in the context's website data manager, the directory from the
// manager's construction on. Empty members are the engine's defaults.
struct WpeNetworkSettings
{
    QString cacheDirectory;
    // A proxy URI as WebKit takes it (http://user:password@host:port).
    QString proxyUri;

    bool operator==(const WpeNetworkSettings &other) const
    {
        return cacheDirectory == other.cacheDirectory && proxyUri == other.proxyUri;
    }
    bool operator!=(const WpeNetworkSettings &other) const { return !(*this == other); }
};

// The web contexts the library's views run in, all made here. Browsers with
// the same network settings share one; those that set none share WebKit's
// default context. Each context of its own is one more network process for
// the engine (docs/engines.md gives its cost), which ends with the context.
class WpeContext
{
public:
    // A new reference to the context for the settings, made when none lives.
    static _WebKitWebContext *acquire(const WpeNetworkSettings &settings);
    // Gives back a reference from acquire, once the view that ran in the
    // context is gone: a view does not hold its context itself.
    static void release(_WebKitWebContext *context);
    // Empties the context's disk cache.
    static void clearDiskCache(_WebKitWebContext *context);
};

} // namespace KAVRA

#endif
