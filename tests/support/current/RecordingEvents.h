// An events handler that records every event with its arguments, in order,
// and lets a test act from inside one (answer a list, remove itself).
#ifndef KAVRA_TEST_RECORDINGEVENTS_H
#define KAVRA_TEST_RECORDINGEVENTS_H

#include <IKavraBrowserEvents.h>

#include <functional>
#include <string>
#include <vector>

namespace KAVRA {
namespace Test {

class RecordingEvents : public IKavraBrowserEvents
{
public:
    // Each event as "Name(args)", for example "OnCursorChanged(13)"; the
    // browser argument is left out.
    std::vector<std::string> calls;
    // Copies of the lists shown, in order.
    std::vector<KavraSelectPopup> popups;
    // The browser of the last event.
    IKavraBrowser *lastBrowser = nullptr;

    // Called after each event has been recorded, with the event's name.
    std::function<void(const std::string &name)> onCall;

    int count(const std::string &name) const;
    bool has(const std::string &call) const;
    // The last recorded event of that name, or empty.
    std::string last(const std::string &name) const;
    void clear();

    void OnLoadPainted(IKavraBrowser *browser, bool ok) override;
    void OnLoadStatus(IKavraBrowser *browser, const char *url, int httpStatus, int networkError,
        const char *errorText) override;
    void OnSelectPopupShown(IKavraBrowser *browser, const KavraSelectPopup &popup) override;
    void OnSelectPopupHidden(IKavraBrowser *browser, int popupId) override;
    void OnCursorChanged(IKavraBrowser *browser, int cursorShape) override;
    void OnToolTipChanged(IKavraBrowser *browser, const char *text) override;
    void OnScriptInterrupted(IKavraBrowser *browser) override;
    void OnDialogsSuppressed(IKavraBrowser *browser) override;
    // "OnFullScreenChanged(1,x,y,width,height)"
    void OnFullScreenChanged(
        IKavraBrowser *browser, bool fullScreen, int x, int y, int width, int height) override;

private:
    void record(IKavraBrowser *browser, const std::string &name, const std::string &arguments);
};

} // namespace Test
} // namespace KAVRA

#endif
