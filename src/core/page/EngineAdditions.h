#ifndef KAVRA_ENGINEADDITIONS_H
#define KAVRA_ENGINEADDITIONS_H

class QWebElement;

namespace KAVRA {

// Operations the library expects of the engine that stock QtWebKit does not
// offer, with the effect they can have here. The plugin-creation signal is
// FrameAdditions', the new-window URL WebPage::createWindow's.
namespace EngineAdditions {

// Asks the plugin instance of an element to enter or leave its own
// full-screen presentation. Stock plugins have no such request; the element
// is marked with the attribute "data-kavra-fullscreen" so that page script
// can react to it.
void showFullscreen(QWebElement &element, bool fullScreen, void *pluginHandle);

// The engine's process-wide script interrupt interval. Stock QtWebKit has no
// setting for it and never interrupts scripts, which is what an interval of
// 0 asks for; other values are remembered but have no effect.
void setJavaScriptInterruptTimeoutInterval(unsigned int milliseconds);
unsigned int javaScriptInterruptTimeoutInterval();

} // namespace EngineAdditions
} // namespace KAVRA

#endif
