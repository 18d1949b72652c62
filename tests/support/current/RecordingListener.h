// The recording listener of the current contract: the recorder's calls and
// answers, and the operations only this contract has.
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

    std::string scriptAnswer;

    void OnNavigationRequested() override;
    std::string OnScriptCommand(const char *script) override;
    void OnNewWindowRequested(bool modalDialog, const char *url) override;
    void OnLinkHovered(bool overLink) override;
    void OnRequestError() override;
};

} // namespace Test
} // namespace KAVRA

#endif
