// How listeners hear that a browser's surface changed, for any contract: each
// listener in turn hears OnDirty and then OnPluginDirty for every plugin
// whose element meets the painted rectangle, before the next listener hears
// anything.
#ifndef KAVRA_DIRTYNOTIFICATION_H
#define KAVRA_DIRTYNOTIFICATION_H

#include "core/ListenerList.h"

#include <QRect>
#include <QVector>

namespace KAVRA {

// Plugin is the deliverable's handle, whose data() has the engine's element.
// plugins is read afresh for each listener, so a listener that changes the
// list (by loading a page) changes it for those after it. The element's
// geometry is taken as the engine reports it, in its frame's document.
template <typename Listener, typename Browser, typename Plugin>
void notifyDirty(const ListenerList<Listener> &listeners, Browser *browser,
    const QVector<Plugin> &plugins, const QRect &rect)
{
    listeners.notifyAll([&](Listener *listener) {
        listener->OnDirty(browser);
        QVector<Plugin> touched = plugins;
        for (Plugin &plugin : touched) {
            // OnDirty may have removed the listener or ended the browser.
            if (!listeners.reaches(listener))
                return;
            if (plugin.data()->frameRect().intersects(rect))
                listener->OnPluginDirty(plugin);
        }
    });
}

} // namespace KAVRA

#endif
