#include "RecordingEvents.h"

#include <algorithm>

namespace KAVRA {
namespace Test {

namespace {

std::string text(const char *value)
{
    return value ? std::string(value) : std::string("(null)");
}

} // namespace

void RecordingEvents::record(
    IKavraBrowser *browser, const std::string &name, const std::string &arguments)
{
    lastBrowser = browser;
    calls.push_back(name + "(" + arguments + ")");
    if (onCall)
        onCall(name);
}

int RecordingEvents::count(const std::string &name) const
{
    const std::string prefix = name + "(";
    return int(std::count_if(calls.begin(), calls.end(),
        [&](const std::string &call) { return call.rfind(prefix, 0) == 0; }));
}

bool RecordingEvents::has(const std::string &call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string RecordingEvents::last(const std::string &name) const
{
    const std::string prefix = name + "(";
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->rfind(prefix, 0) == 0)
            return *it;
    }
    return std::string();
}

void RecordingEvents::clear()
{
    calls.clear();
    popups.clear();
}

void RecordingEvents::OnLoadPainted(IKavraBrowser *browser, bool ok)
{
    record(browser, "OnLoadPainted", ok ? "1" : "0");
}

void RecordingEvents::OnLoadStatus(IKavraBrowser *browser, const char *url, int httpStatus,
    int networkError, const char *errorText)
{
    record(browser, "OnLoadStatus",
        text(url) + "," + std::to_string(httpStatus) + "," + std::to_string(networkError) + ","
            + text(errorText));
}

void RecordingEvents::OnSelectPopupShown(IKavraBrowser *browser, const KavraSelectPopup &popup)
{
    popups.push_back(popup);
    record(browser, "OnSelectPopupShown", std::to_string(popup.popupId));
}

void RecordingEvents::OnSelectPopupHidden(IKavraBrowser *browser, int popupId)
{
    record(browser, "OnSelectPopupHidden", std::to_string(popupId));
}

void RecordingEvents::OnCursorChanged(IKavraBrowser *browser, int cursorShape)
{
    record(browser, "OnCursorChanged", std::to_string(cursorShape));
}

void RecordingEvents::OnToolTipChanged(IKavraBrowser *browser, const char *text)
{
    record(browser, "OnToolTipChanged", Test::text(text));
}

void RecordingEvents::OnScriptInterrupted(IKavraBrowser *browser)
{
    record(browser, "OnScriptInterrupted", std::string());
}

void RecordingEvents::OnDialogsSuppressed(IKavraBrowser *browser)
{
    record(browser, "OnDialogsSuppressed", std::string());
}

void RecordingEvents::OnFullScreenChanged(
    IKavraBrowser *browser, bool fullScreen, int x, int y, int width, int height)
{
    record(browser, "OnFullScreenChanged",
        std::string(fullScreen ? "1" : "0") + "," + std::to_string(x) + "," + std::to_string(y)
            + "," + std::to_string(width) + "," + std::to_string(height));
}

} // namespace Test
} // namespace KAVRA
