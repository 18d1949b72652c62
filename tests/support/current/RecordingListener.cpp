#include "RecordingListener.h"

namespace KAVRA {
namespace Test {

RecordingListener::RecordingListener(std::string label, std::vector<std::string> *journal)
    : ListenerRecorder(std::move(label), journal)
{ }

void RecordingListener::OnNavigationRequested()
{
    record("OnNavigationRequested");
}

std::string RecordingListener::OnScriptCommand(const char *script)
{
    record("OnScriptCommand", text(script));
    return scriptAnswer;
}

void RecordingListener::OnNewWindowRequested(bool modalDialog, const char *url)
{
    record("OnNewWindowRequested", std::string(modalDialog ? "1" : "0") + "," + text(url));
}

void RecordingListener::OnLinkHovered(bool overLink)
{
    record("OnLinkHovered", overLink ? "1" : "0");
}

void RecordingListener::OnRequestError()
{
    record("OnRequestError");
}

} // namespace Test
} // namespace KAVRA
