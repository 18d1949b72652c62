#ifndef KAVRA_NEWWINDOWCATCHER_H
#define KAVRA_NEWWINDOWCATCHER_H

#include <QWebPage>

class QNetworkRequest;

namespace KAVRA {

class WebPage;

// Stock QtWebKit asks for a new window without saying what it is to show.
// The engine gets this hidden page as the new window instead: the window's
// first navigation request carries the URL, which is refused and reported
// through WebPage::createWindow(type, url). The page removes itself at the
// next event pass, so nothing of the requested URL ever loads or runs.
class NewWindowCatcher : public QWebPage
{
    Q_OBJECT

public:
    NewWindowCatcher(WebPage *page, WebWindowType type);
    ~NewWindowCatcher() override;

protected:
    bool acceptNavigationRequest(
        QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;

private:
    void report(const QNetworkRequest &request);
    void drop();

    WebPage *m_page;
    WebWindowType m_type;
    bool m_reported = false;
    bool m_reporting = false;
};

} // namespace KAVRA

#endif
