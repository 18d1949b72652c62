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

// The engine's script interrupt interval in milliseconds: a script run
// longer than that is ended (0: never). The engine has one interval for the
// whole process, taken when it starts (startEngine) and fixed from then on:
// set before, it is the interval the engine starts with; set after, it has
// no effect, so a developer aid opened later (the legacy inspector asks for
// 0 each time) cannot switch off a limit a host relies on.
void setJavaScriptInterruptTimeoutInterval(unsigned int milliseconds);
// The interval in force once the engine has started (0 when it runs without
// one), before that the one it will start with.
unsigned int javaScriptInterruptTimeoutInterval();
// Starts the engine with the interval, once per process; the application
// object must exist, and nothing in the process may have used the engine
// before, or scripts run without a limit. That can only have happened when
// the application object is the host's (engineMayHaveRun); only then is it
// checked, with a warning when it did.
void startEngine(bool engineMayHaveRun);

} // namespace EngineAdditions
} // namespace KAVRA

#endif
