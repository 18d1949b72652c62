#include "engines/qtwebkit/MediaSupport.h"

#include <QByteArray>
#include <QWebFrame>
#include <QtGlobal>

#include <gst/gst.h>

#include <future>
#include <mutex>
#include <thread>

namespace KAVRA {

namespace {

// GStreamer 1.22's adaptive demuxers, old and new (the new ones want a
// streams-aware pipeline, which the engine's is not).
const char *const AdaptiveDemuxers[]
    = { "hlsdemux", "hlsdemux2", "dashdemux", "dashdemux2", "mssdemux", "mssdemux2" };

// Kept for the process's life: its end waits for a scan still under way
// rather than unloading GStreamer from under it.
struct RegistryWarmer
{
    std::thread thread;
    std::shared_future<void> ready;
    ~RegistryWarmer()
    {
        if (thread.joinable())
            thread.join();
    }
};

RegistryWarmer s_warmer;

void keepAdaptiveDemuxersOut()
{
    GstRegistry *registry = gst_registry_get();
    for (const char *name : AdaptiveDemuxers) {
        if (GstPluginFeature *feature = gst_registry_lookup_feature(registry, name)) {
            gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
            gst_object_unref(feature);
        }
    }
}

void warmRegistry(bool startedBefore, std::promise<void> &ready)
{
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        qWarning(
            "KAVRA: media framework not started: %s", error ? error->message : "no reason given");
        g_clear_error(&error);
        ready.set_value();
        return;
    }
    // GStreamer read the variable set below unless the host had started it
    // before.
    if (startedBefore)
        keepAdaptiveDemuxersOut();
    // The plugins themselves are left to the first pipeline: loading those
    // of playback here saved it a few milliseconds and cost every process,
    // with media or not, some 37 MB.
    ready.set_value();
}

// The types canPlayType answers "" for, whatever their parameters.
const char GuardScript[] = R"(
(function () {
    var proto = window.HTMLMediaElement && HTMLMediaElement.prototype;
    if (!proto || !proto.canPlayType)
        return;
    var engineAnswer = proto.canPlayType;
    var adaptive = /^\s*(application\/(vnd\.apple\.mpegurl|x-mpegurl|dash\+xml|vnd\.ms-sstr\+xml)|audio\/(mpegurl|x-mpegurl))\s*(;|$)/i;
    Object.defineProperty(proto, 'canPlayType', {
        value: function canPlayType(type) {
            return adaptive.test(String(type)) ? '' : engineAnswer.apply(this, arguments);
        },
        writable: true, configurable: true, enumerable: true
    });
})();
)";

} // namespace

void MediaSupport::start()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Read by GStreamer's initialisation, whoever calls it first: the
        // engine's first pipeline never sees the demuxers. A host's own
        // setting of the variable comes last and wins.
        QByteArray ranks;
        for (const char *name : AdaptiveDemuxers)
            ranks += QByteArray(name) + ":NONE,";
        ranks += qgetenv("GST_PLUGIN_FEATURE_RANK");
        if (ranks.endsWith(','))
            ranks.chop(1);
        // The engine buffers a clip in a file it makes in the user's cache
        // folder and fails the element when it cannot: a device's first run
        // may not have the folder yet (GStreamer's registry, when it is kept
        // elsewhere, does not make it).
        g_mkdir_with_parents(g_get_user_cache_dir(), 0700);
        const bool startedBefore = gst_is_initialized();
        qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
        std::promise<void> ready;
        s_warmer.ready = ready.get_future().share();
        s_warmer.thread = std::thread(
            [startedBefore](std::promise<void> ready) { warmRegistry(startedBefore, ready); },
            std::move(ready));
    });
}

void MediaSupport::waitUntilReady()
{
    if (s_warmer.ready.valid())
        s_warmer.ready.wait();
}

void MediaSupport::guardFrame(QWebFrame *frame)
{
    waitUntilReady();
    frame->evaluateJavaScript(QString::fromLatin1(GuardScript));
}

} // namespace KAVRA
