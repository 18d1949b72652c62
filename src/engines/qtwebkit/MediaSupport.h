#ifndef KAVRA_MEDIASUPPORT_H
#define KAVRA_MEDIASUPPORT_H

class QWebFrame;

namespace KAVRA {

// What the engine's media elements need from GStreamer, the engine's media
// framework here: its plugin registry read (and, on a device's first run,
// built) before the first element asks, and no adaptive-streaming demuxer in
// their pipelines. Those demuxers fetch each segment through the engine's web
// source from a thread of their own, where QtWebKit 5.212's source cannot
// load anything, and a pipeline set to stop then waits for that thread while
// the thread waits for the main one: so pages are told the engine plays no
// HLS, DASH or Smooth Streaming and fall back to their other sources.
class MediaSupport
{
public:
    // Once per process, at the engine's start or its first page: reads the
    // registry on a thread of its own.
    static void start();
    // Returns once the registry is ready: at once, unless a device's first
    // run reached a load within its first moments. GStreamer says it is
    // initialised as soon as its initialisation starts, before the registry
    // is read, and the engine asks that once, on its first media element:
    // one asking early would find no player and play nothing in the
    // process. So frames wait for it as each load starts.
    static void waitUntilReady();
    // Before a document's first script (after waitUntilReady, for a script
    // run in a frame that never loaded): canPlayType answers "" for the
    // adaptive-streaming types.
    static void guardFrame(QWebFrame *frame);
};

} // namespace KAVRA

#endif
