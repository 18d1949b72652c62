#ifndef KAVRA_COMPATIBILITYLAYER_H
#define KAVRA_COMPATIBILITYLAYER_H

class QWebFrame;

namespace KAVRA {

// The scripts (compat/, bundled with Debian's core-js, whatwg-fetch and
// text-encoding when the library is built) that give a document what pages
// built for today's browsers expect of the engine. A frame runs them when
// its window object is cleared: the document has begun, none of its own
// scripts has run.
class CompatibilityLayer
{
public:
    static void install(QWebFrame *frame);
};

} // namespace KAVRA

#endif
