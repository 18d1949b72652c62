// What a recording listener of either contract does: it records every call
// with its arguments, in order, and answers with configurable values. Several
// listeners may share one journal to check the order across them. Compiled
// against the headers of the deliverable under test; each contract's
// RecordingListener adds the operations only it has.
#ifndef KAVRA_TEST_LISTENERRECORDER_H
#define KAVRA_TEST_LISTENERRECORDER_H

#include <IKavraBrowserListener.h>
#include <KavraHTMLControl.h>
#include <KavraPluginWidget.h>

#include <QElapsedTimer>

#include <functional>
#include <string>
#include <vector>

namespace KAVRA {
namespace Test {

class ListenerRecorder : public IKavraBrowserListener
{
public:
    // Each call as "Name(args)", for example "OnLoadFinished(1)".
    std::vector<std::string> calls;
    std::vector<KavraHTMLControl> clickedControls;
    std::vector<KavraPluginWidget> createdPlugins;
    std::vector<KavraPluginWidget> dirtyPlugins;
    std::vector<std::string> requestedUrls;

    // Answers.
    bool downloadAnswer = true;
    std::string chooseFileAnswer;
    bool confirmAnswer = false;
    std::string promptAnswer;
    bool promptAccepts = false;

    // Called after each call has been recorded, with the call's name; lets a
    // test act from inside a callback (remove a listener, destroy a browser).
    std::function<void(const std::string &name)> onCall;

    int count(const std::string &name) const;
    // The names of the calls only, in order.
    std::vector<std::string> names() const;
    bool has(const std::string &call) const;
    void clear();

    void OnLoadStarted() override;
    void OnLoadFinished(bool ok) override;
    void OnLoadProgress(int percent) override;
    void OnPrintRequested() override;
    bool OnDownloadRequested() override;
    void OnTitleChanged(const char *title) override;
    void OnStatusBarMessage(const char *text) override;
    void OnGeometryChangeRequested(int width, int height) override;
    void OnCreatingRequest(const char *url) override;
    void OnURLChanged(const char *url) override;
    void OnHTMLControlClicked(const KavraHTMLControl &control) override;
    void OnPluginCreated(const KavraPluginWidget &plugin) override;
    void OnPluginDirty(const KavraPluginWidget &plugin) override;
    void OnDirty(IKavraBrowser *browser) override;
    std::string OnChooseFile(const char *oldFile) override;
    void OnJavaScriptAlert(const char *message) override;
    bool OnJavaScriptConfirm(const char *message) override;
    std::string OnJavaScriptPrompt(
        const char *message, const char *defaultValue, bool &accepted) override;
    void OnJavaScriptConsoleMessage(
        const char *message, int lineNumber, const char *sourceId) override;

protected:
    ListenerRecorder(std::string label, std::vector<std::string> *journal);

    void record(const std::string &name, const std::string &arguments = std::string());
    // "(null)" for a null text.
    static std::string text(const char *value);

private:
    std::string m_label;
    std::vector<std::string> *m_journal;
};

// Tells, when asked between passes, whether the listener has had no OnDirty
// for a while: the page has stopped painting. Each OnDirty restarts the wait.
class QuietWatch
{
public:
    explicit QuietWatch(const ListenerRecorder &listener, int quietMs = 300);
    bool reached();
    // Forgets the wait, for the next page.
    void restart() { m_dirty = -1; }

private:
    const ListenerRecorder &m_listener;
    int m_quietMs;
    int m_dirty = -1;
    QElapsedTimer m_clock;
};

} // namespace Test
} // namespace KAVRA

#endif
