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

// The engine's process-wide script interrupt interval, in milliseconds.
// Stock QtWebKit has no setting for it; values are remembered and have no
// effect on the engine. 0 asks for no interval and never lifts one in force:
// opening a developer aid (the legacy inspector asks for 0 each time) must
// not switch off a limit that a host relies on. Whatever limits a script's
// run time for the whole library is fixed when the engine starts and is not
// this value: nothing here can lower or end it.
void setJavaScriptInterruptTimeoutInterval(unsigned int milliseconds);
// The interval in force; 0 while none was set.
unsigned int javaScriptInterruptTimeoutInterval();

} // namespace EngineAdditions
} // namespace KAVRA

#endif
