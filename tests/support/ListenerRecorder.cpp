#include "ListenerRecorder.h"

#include <algorithm>

namespace KAVRA {
namespace Test {

std::string ListenerRecorder::text(const char *value)
{
    return value ? std::string(value) : std::string("(null)");
}

ListenerRecorder::ListenerRecorder(std::string label, std::vector<std::string> *journal)
    : m_label(std::move(label))
    , m_journal(journal)
{ }

void ListenerRecorder::record(const std::string &name, const std::string &arguments)
{
    const std::string call = name + "(" + arguments + ")";
    calls.push_back(call);
    if (m_journal)
        m_journal->push_back(m_label + ":" + call);
    if (onCall)
        onCall(name);
}

int ListenerRecorder::count(const std::string &name) const
{
    const std::string prefix = name + "(";
    return int(std::count_if(calls.begin(), calls.end(),
        [&](const std::string &call) { return call.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> ListenerRecorder::names() const
{
    std::vector<std::string> result;
    for (const std::string &call : calls)
        result.push_back(call.substr(0, call.find('(')));
    return result;
}

bool ListenerRecorder::has(const std::string &call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void ListenerRecorder::clear()
{
    calls.clear();
    clickedControls.clear();
    createdPlugins.clear();
    dirtyPlugins.clear();
    requestedUrls.clear();
}

void ListenerRecorder::OnLoadStarted()
{
    record("OnLoadStarted");
}
void ListenerRecorder::OnLoadFinished(bool ok)
{
    record("OnLoadFinished", ok ? "1" : "0");
}
void ListenerRecorder::OnLoadProgress(int percent)
{
    record("OnLoadProgress", std::to_string(percent));
}
void ListenerRecorder::OnPrintRequested()
{
    record("OnPrintRequested");
}

bool ListenerRecorder::OnDownloadRequested()
{
    record("OnDownloadRequested");
    return downloadAnswer;
}

void ListenerRecorder::OnTitleChanged(const char *title)
{
    record("OnTitleChanged", text(title));
}
void ListenerRecorder::OnStatusBarMessage(const char *message)
{
    record("OnStatusBarMessage", text(message));
}

void ListenerRecorder::OnGeometryChangeRequested(int width, int height)
{
    record("OnGeometryChangeRequested", std::to_string(width) + "," + std::to_string(height));
}

void ListenerRecorder::OnCreatingRequest(const char *url)
{
    requestedUrls.push_back(text(url));
    record("OnCreatingRequest", text(url));
}

void ListenerRecorder::OnURLChanged(const char *url)
{
    record("OnURLChanged", text(url));
}

void ListenerRecorder::OnHTMLControlClicked(const KavraHTMLControl &control)
{
    clickedControls.push_back(control);
    record("OnHTMLControlClicked");
}

void ListenerRecorder::OnPluginCreated(const KavraPluginWidget &plugin)
{
    createdPlugins.push_back(plugin);
    record("OnPluginCreated");
}

void ListenerRecorder::OnPluginDirty(const KavraPluginWidget &plugin)
{
    dirtyPlugins.push_back(plugin);
    record("OnPluginDirty");
}

void ListenerRecorder::OnDirty(IKavraBrowser *)
{
    record("OnDirty");
}

std::string ListenerRecorder::OnChooseFile(const char *oldFile)
{
    record("OnChooseFile", text(oldFile));
    return chooseFileAnswer;
}

void ListenerRecorder::OnJavaScriptAlert(const char *message)
{
    record("OnJavaScriptAlert", text(message));
}

bool ListenerRecorder::OnJavaScriptConfirm(const char *message)
{
    record("OnJavaScriptConfirm", text(message));
    return confirmAnswer;
}

std::string ListenerRecorder::OnJavaScriptPrompt(
    const char *message, const char *defaultValue, bool &accepted)
{
    record("OnJavaScriptPrompt",
        text(message) + "," + text(defaultValue) + "," + (accepted ? "1" : "0"));
    accepted = promptAccepts;
    return promptAnswer;
}

void ListenerRecorder::OnJavaScriptConsoleMessage(
    const char *message, int lineNumber, const char *sourceId)
{
    record("OnJavaScriptConsoleMessage",
        text(message) + "," + std::to_string(lineNumber) + "," + text(sourceId));
}

QuietWatch::QuietWatch(const ListenerRecorder &listener, int quietMs)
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
