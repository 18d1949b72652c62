#ifndef KAVRA_PAGEHOOKS_H
#define KAVRA_PAGEHOOKS_H

#include <QString>

class QUrl;

namespace KAVRA {

class EnginePage;

// Everything a WebPage hands on to the host, in the page's own terms. Each
// deliverable implements it over its own listener contract, so the page, which
// both deliverables share, never calls a listener itself.
class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // A null text: nobody chose; an empty one: the host chose no file.
    virtual QString chooseFile(const QString &oldFile) = 0;
    virtual void alert(const QString &message) = 0;
    virtual bool confirm(const QString &message) = 0;
    // False when nobody accepted; *result is then left as it is.
    virtual bool prompt(const QString &message, const QString &defaultValue, QString *result) = 0;
    virtual void consoleMessage(const QString &message, int lineNumber, const QString &sourceId)
        = 0;
    // The page the new window shows, or null for no window; modal for a
    // dialog the opener waits on. The URL is empty when the window has none,
    // or when the page does not learn it.
    virtual EnginePage *newWindowRequested(bool modal, const QUrl &url) = 0;
    // A navigation the page itself asked for (not one the host started).
    virtual void navigationRequested() = 0;
    // The main frame has a new document, whose scripts start now.
    virtual void mainDocumentCreated() { }
    // A script of the page ran longer than the script time limit and was
    // ended.
    virtual void scriptInterrupted() { }
    // The main frame's load of url failed before any document came: where
    // the error comes from (0: a Qt network error, 1: an HTTP status, 2: the
    // engine itself), its code and text.
    virtual void mainFrameLoadFailed(int domain, int error, const QString &text, const QUrl &url)
    {
        Q_UNUSED(domain);
        Q_UNUSED(error);
        Q_UNUSED(text);
        Q_UNUSED(url);
    }
    // One of the page's requests failed in a way the host hears of (a
    // certificate error, a refused header block), where the engine, not the
    // library's network access, made the request.
    virtual void requestError() { }
};

} // namespace KAVRA

#endif
