#include "current/BrowserPageHooks.h"
#include "engines/qtwebkit/NewWindowCatcher.h"
#include "engines/qtwebkit/WebPage.h"

#include "UnitTestMain.h"

#include <QMouseEvent>
#include <QWebFrame>

using namespace KAVRA;

namespace {

// A page whose new-window hook opens a window, as a subclass may.
class OpeningPage : public WebPage
{
public:
    explicit OpeningPage(PageHooks *hooks)
        : WebPage(nullptr, hooks)
    { }

    QWebPage *createWindow(WebWindowType type, const QUrl &url) override
    {
        WebPage::createWindow(type, url);
        requested.append(url);
        return window;
    }

    QList<QUrl> requested;
    QWebPage *window = nullptr;
};

void clickAt(QWebPage &page, const QPoint &point)
{
    QMouseEvent press(
        QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    page.event(&press);
    page.event(&release);
}

} // namespace

class tst_NewWindowCatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openedWindowShowsTheRequestedUrl();
};

void tst_NewWindowCatcher::openedWindowShowsTheRequestedUrl()
{
    ListenerList<IKavraBrowserListener> listeners;
    BrowserPageHooks hooks(listeners);
    OpeningPage page(&hooks);
    QWebPage window;
    page.window = &window;
    page.setViewportSize(QSize(200, 200));
    const QUrl target
        = QUrl::fromLocalFile(QStringLiteral(KAVRA_TEST_DATA_DIR "/hooks/console.html"));
    page.mainFrame()->setHtml(QStringLiteral("<body style='margin:0'><div style='width:200px;"
                                             "height:200px' onclick=\"window.open('%1')\"></div>")
                                  .arg(target.toString()),
        QUrl(QStringLiteral("file:///")));
    clickAt(page, QPoint(100, 100));

    QCOMPARE(page.requested, QList<QUrl> { target });
    QTRY_COMPARE(window.mainFrame()->title(), QStringLiteral("console"));
    QCOMPARE(window.mainFrame()->url(), target);
    // The hidden page that caught the URL is gone.
    QTRY_VERIFY(page.findChildren<NewWindowCatcher *>().isEmpty());
}

KAVRA_UNIT_TEST_MAIN(tst_NewWindowCatcher)
#include "tst_newwindowcatcher.moc"
