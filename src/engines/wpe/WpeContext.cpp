#include "WpeContext.h"

#include "WpeExtension.h"

#include <QHash>

#include <wpe/webkit.h>

namespace KAVRA {

namespace {

// The contexts of their own that live now, by their settings.
QHash<QString, WebKitWebContext *> &contexts()
{
    static QHash<QString, WebKitWebContext *> live;
    return live;
}

QString keyOf(const WpeNetworkSettings &settings)
{
    return settings.cacheDirectory + QLatin1Char('\n') + settings.proxyUri;
}

void forget(gpointer key, GObject *)
{
    QString *name = static_cast<QString *>(key);
    contexts().remove(*name);
    delete name;
}

WebKitWebContext *create(const WpeNetworkSettings &settings)
{
    // Without a directory of the host's the context keeps nothing on disk:
    // it would otherwise share the default context's cache files, which two
    // network processes cannot use at once.
    const QByteArray directory = settings.cacheDirectory.toUtf8();
    WebKitWebsiteDataManager *data = directory.isEmpty()
        ? webkit_website_data_manager_new_ephemeral()
        : webkit_website_data_manager_new("base-cache-directory", directory.constData(), nullptr);
    if (!settings.proxyUri.isEmpty()) {
        WebKitNetworkProxySettings *proxy
            = webkit_network_proxy_settings_new(settings.proxyUri.toUtf8().constData(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(
            data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // Its web processes run the library's scripts and announce requests as
    // the default context's do.
    installExtension(context);
    return context;
}

gboolean unrefLater(gpointer context)
{
    g_object_unref(context);
    return G_SOURCE_REMOVE;
}

} // namespace

WebKitWebContext *WpeContext::acquire(const WpeNetworkSettings &settings)
{
    if (settings == WpeNetworkSettings())
        return WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_context_get_default()));
    const QString key = keyOf(settings);
    if (WebKitWebContext *context = contexts().value(key))
        return WEBKIT_WEB_CONTEXT(g_object_ref(context));
    WebKitWebContext *context = create(settings);
    contexts().insert(key, context);
    g_object_weak_ref(G_OBJECT(context), forget, new QString(key));
    return context;
}

void WpeContext::release(WebKitWebContext *context)
{
    // The view may be finalized a little after its last owner let it go
    // (inside one of its own signals, say): the context goes after it.
    g_idle_add(unrefLater, context);
}

void WpeContext::clearDiskCache(WebKitWebContext *context)
{
    webkit_website_data_manager_clear(webkit_web_context_get_website_data_manager(context),
        WEBKIT_WEBSITE_DATA_DISK_CACHE, 0, nullptr, nullptr, nullptr);
}

} // namespace KAVRA
