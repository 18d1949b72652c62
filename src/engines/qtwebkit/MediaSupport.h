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
    // registry on a thread of its own. The engine's first media element
    // waits for it only when it has not finished (GStreamer's own
    // initialisation lock), and the main loop never does.
    static void start();
    // Before each document's first script: canPlayType answers "" for the
    // adaptive-streaming types.
    static void guardFrame(QWebFrame *frame);
};

} // namespace KAVRA

#endif
