#include "LoadedPage.h"

#include <QStringList>
#include <QtMath>

namespace KAVRA {
namespace Test {

LoadedPage::LoadedPage(const std::string &fixture, int width, int height)
{
    browser = session.createBrowser(width, height);
    browser->AddListener(&listener);
    loaded = loadAndWait(session, browser, dataUrl(fixture));
}

QString LoadedPage::js(const QString &script)
{
    return QString::fromStdString(browser->ExecuteJavaScript(script.toLatin1().constData()));
}

void LoadedPage::type(const QList<int> &codes, int modifiers)
{
    for (int code : codes) {
        browser->KeyDown(code, modifiers);
        browser->KeyUp(code, modifiers);
    }
}

void LoadedPage::type(const char *text)
{
    QList<int> codes;
    for (const char *c = text; *c; ++c)
        codes << int(static_cast<unsigned char>(*c));
    type(codes);
}

QPoint LoadedPage::scrollPosition()
{
    int x = -1;
    int y = -1;
    browser->GetScrollPosition(&x, &y, nullptr, nullptr);
    return QPoint(x, y);
}

QRect LoadedPage::rectOf(const QString &selector)
{
    const QStringList parts = js("var r = document.querySelector(\"" + selector
        + "\").getBoundingClientRect();"
          " [r.left + window.scrollX, r.top + window.scrollY, r.width, r.height].join()")
                                  .split(',');
    if (parts.size() != 4)
        return QRect();
    return QRect(qRound(parts.at(0).toDouble()), qRound(parts.at(1).toDouble()),
        qRound(parts.at(2).toDouble()), qRound(parts.at(3).toDouble()));
}

} // namespace Test
} // namespace KAVRA
