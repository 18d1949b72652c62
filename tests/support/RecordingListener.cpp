#include "RecordingListener.h"

#include <algorithm>

namespace KAVRA {
namespace Test {

namespace {

std::string text(const char *value)
{
    return value ? std::string(value) : std::string("(null)");
}

} // namespace

RecordingListener::RecordingListener(std::string label, std::vector<std::string> *journal)
    : m_label(std::move(label))
    , m_journal(journal)
{ }

void RecordingListener::record(const std::string &name, const std::string &arguments)
{
    const std::string call = name + "(" + arguments + ")";
    calls.push_back(call);
    if (m_journal)
        m_journal->push_back(m_label + ":" + call);
    if (onCall)
        onCall(name);
}

int RecordingListener::count(const std::string &name) const
{
    const std::string prefix = name + "(";
    return int(std::count_if(calls.begin(), calls.end(),
        [&](const std::string &call) { return call.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> RecordingListener::names() const
{
    std::vector<std::string> result;
    for (const std::string &call : calls)
        result.push_back(call.substr(0, call.find('(')));
    return result;
}

bool RecordingListener::has(const std::string &call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void RecordingListener::clear()
{
    calls.clear();
    clickedControls.clear();
    createdPlugins.clear();
    dirtyPlugins.clear();
    requestedUrls.clear();
}

void RecordingListener::OnLoadStarted()
{
    record("OnLoadStarted");
}
void RecordingListener::OnLoadFinished(bool ok)
{
    record("OnLoadFinished", ok ? "1" : "0");
}
void RecordingListener::OnLoadProgress(int percent)
{
    record("OnLoadProgress", std::to_string(percent));
}
void RecordingListener::OnPrintRequested()
{
    record("OnPrintRequested");
}

bool RecordingListener::OnDownloadRequested()
{
    record("OnDownloadRequested");
    return downloadAnswer;
}

void RecordingListener::OnTitleChanged(const char *title)
{
    record("OnTitleChanged", text(title));
}
void RecordingListener::OnStatusBarMessage(const char *message)
{
    record("OnStatusBarMessage", text(message));
}
void RecordingListener::OnNavigationRequested()
{
    record("OnNavigationRequested");
}

void RecordingListener::OnGeometryChangeRequested(int width, int height)
{
    record("OnGeometryChangeRequested", std::to_string(width) + "," + std::to_string(height));
}

void RecordingListener::OnCreatingRequest(const char *url)
{
    requestedUrls.push_back(text(url));
    record("OnCreatingRequest", text(url));
}

void RecordingListener::OnURLChanged(const char *url)
{
    record("OnURLChanged", text(url));
}

void RecordingListener::OnHTMLControlClicked(const KavraHTMLControl &control)
{
    clickedControls.push_back(control);
    record("OnHTMLControlClicked");
}

void RecordingListener::OnPluginCreated(const KavraPluginWidget &plugin)
{
    createdPlugins.push_back(plugin);
    record("OnPluginCreated");
}

void RecordingListener::OnPluginDirty(const KavraPluginWidget &plugin)
{
    dirtyPlugins.push_back(plugin);
    record("OnPluginDirty");
}

std::string RecordingListener::OnScriptCommand(const char *script)
{
    record("OnScriptCommand", text(script));
    return scriptAnswer;
}

void RecordingListener::OnDirty(IKavraBrowser *)
{
    record("OnDirty");
}

void RecordingListener::OnNewWindowRequested(bool modalDialog, const char *url)
{
    record("OnNewWindowRequested", std::string(modalDialog ? "1" : "0") + "," + text(url));
}

std::string RecordingListener::OnChooseFile(const char *oldFile)
{
    record("OnChooseFile", text(oldFile));
    return chooseFileAnswer;
}

void RecordingListener::OnJavaScriptAlert(const char *message)
{
    record("OnJavaScriptAlert", text(message));
}

bool RecordingListener::OnJavaScriptConfirm(const char *message)
{
    record("OnJavaScriptConfirm", text(message));
    return confirmAnswer;
}

std::string RecordingListener::OnJavaScriptPrompt(
    const char *message, const char *defaultValue, bool &accepted)
{
    record("OnJavaScriptPrompt",
        text(message) + "," + text(defaultValue) + "," + (accepted ? "1" : "0"));
    accepted = promptAccepts;
    return promptAnswer;
}

void RecordingListener::OnJavaScriptConsoleMessage(
    const char *message, int lineNumber, const char *sourceId)
{
    record("OnJavaScriptConsoleMessage",
        text(message) + "," + std::to_string(lineNumber) + "," + text(sourceId));
}

void RecordingListener::OnLinkHovered(bool overLink)
{
    record("OnLinkHovered", overLink ? "1" : "0");
}
void RecordingListener::OnRequestError()
{
    record("OnRequestError");
}

QuietWatch::QuietWatch(const RecordingListener &listener, int quietMs)
    : m_listener(listener)
    , m_quietMs(quietMs)
{ }

bool QuietWatch::reached()
{
    const int dirty = m_listener.count("OnDirty");
    if (m_dirty < 0 || dirty != m_dirty) {
        m_dirty = dirty;
        m_clock.start();
        return false;
    }
    return m_clock.elapsed() >= m_quietMs;
}

} // namespace Test
} // namespace KAVRA
