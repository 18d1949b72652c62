// The recording listener of the legacy contract: the recorder's calls and
// answers, and the two operations this contract has in another form.
#ifndef KAVRA_TEST_RECORDINGLISTENER_H
#define KAVRA_TEST_RECORDINGLISTENER_H

#include "ListenerRecorder.h"

namespace KAVRA {
namespace Test {

class RecordingListener : public ListenerRecorder
{
public:
    explicit RecordingListener(
        std::string label = std::string(), std::vector<std::string> *journal = nullptr);

    // What OnNewWindowRequested answers.
    IKavraBrowser *newWindowAnswer = nullptr;

    void OnScriptCommand(const char *script) override;
    IKavraBrowser *OnNewWindowRequested(bool modalDialog) override;
};

} // namespace Test
} // namespace KAVRA

#endif
