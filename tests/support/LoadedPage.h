// One browser on a loaded fixture page, with the few things tests ask of it.
#ifndef KAVRA_TEST_LOADEDPAGE_H
#define KAVRA_TEST_LOADEDPAGE_H

#include "HostHarness.h"
#include "RecordingListener.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace KAVRA {
namespace Test {

struct LoadedPage
{
    // fixture is a path under tests/data. The listener outlives the browser.
    explicit LoadedPage(const std::string &fixture, int width = 640, int height = 480);

    // The script's value as text.
    QString js(const QString &script);
    // KeyDown and KeyUp for each host code.
    void type(const QList<int> &codes, int modifiers = 0);
    // The same for each byte of text, its own host code.
    void type(const char *text);
    QPoint scrollPosition();
    // The element's rectangle in the page, as the page's script sees it.
    QRect rectOf(const QString &selector);

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = nullptr;
    bool loaded = false;
};

} // namespace Test
} // namespace KAVRA

#endif
