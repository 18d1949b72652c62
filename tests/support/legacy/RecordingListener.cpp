#include "RecordingListener.h"

namespace KAVRA {
namespace Test {

RecordingListener::RecordingListener(std::string label, std::vector<std::string> *journal)
    : ListenerRecorder(std::move(label), journal)
{ }

void RecordingListener::OnScriptCommand(const char *script)
{
    record("OnScriptCommand", text(script));
}

IKavraBrowser *RecordingListener::OnNewWindowRequested(bool modalDialog)
{
    record("OnNewWindowRequested", modalDialog ? "1" : "0");
    return newWindowAnswer;
}

} // namespace Test
} // namespace KAVRA
