// Optional events beyond IKavraBrowserListener, implemented by the host and
// registered per browser with IKavraBrowser::SetEventHandler. A host that
// never registers one sees exactly the listener behaviour.
// Every event is called on the library's thread, synchronously inside a pump
// pass or a host call, like the listener's. The library never deletes the
// handler, and reads the browser's handler again before each call: a handler
// removed or replaced from inside an event is not called again. Text
// arguments are zero-terminated UTF-8, valid only during the call.
// Declaration order is binary contract; new events are appended.
#ifndef KAVRA_IKAVRABROWSEREVENTS_H
#define KAVRA_IKAVRABROWSEREVENTS_H

/// Version of IKavraBrowserEvents this header declares; InterfaceVersion()
/// below is compiled into the host and returns it, so the library calls only
/// the events the host's header had.
#define KAVRA_EVENTS_VERSION 1

namespace KAVRA {

class IKavraBrowser;

class IKavraBrowserEvents
{
public:
    /// Never called by the library.
    virtual ~IKavraBrowserEvents() { }

    /// Do not override.
    virtual int InterfaceVersion() const { return KAVRA_EVENTS_VERSION; }

    /// The surface now shows the finished load of the main frame: called once
    /// per finished load, after OnLoadFinished(ok) (with the same ok) and
    /// after the OnDirty of the first paint that started once the load had
    /// finished and the engine had reported what it left to paint; or, when
    /// nothing was left to paint (a page painted in full before its load
    /// ended), in a later pass without a paint of its own. Never on the empty
    /// first paint of a new document. Read the surface here to capture the
    /// page. A load superseded by another before that paint gets none; so
    /// does any load while nothing paints (before RunEventLoop, or after
    /// Close). Since version 1.
    /// May call into the browser (LoadURL, SetEventHandler, a deferred
    /// DestroyBrowser); an immediate DestroyBrowser of this browser may not.
    virtual void OnLoadPainted(IKavraBrowser * /*browser*/, bool /*ok*/) { }
};

} // namespace KAVRA

#endif
