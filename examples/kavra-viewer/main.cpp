// kavra-viewer: an interactive host in a real window. It shows one browser's
// surface at its size, drives it as a television remote and a pointer do,
// draws the select lists the page opens, the load's progress, a page for a
// failed load and a legend of the keys (F1), and has a URL bar. It uses the
// library only through its exported headers; Qt is its own toolkit here.
//
// Usage: kavra-viewer [--help] [URL] [WIDTHxHEIGHT]
#include "SurfaceView.h"

#include <Kavra.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Hears the browser and keeps the window in step with it.
class ViewerHost : public KAVRA::IKavraBrowserListener, public KAVRA::IKavraBrowserEvents
{
public:
    SurfaceView *view = nullptr;
    QLineEdit *urlBar = nullptr;
    QLabel *status = nullptr;

    void OnLoadStarted() override
    {
        status->setText(QStringLiteral("Loading..."));
        view->hideLoadError();
        view->setProgress(0);
    }
    void OnLoadFinished(bool ok) override
    {
        view->setProgress(-1);
        std::printf("OnLoadFinished ok=%d\n", ok ? 1 : 0);
        std::fflush(stdout);
    }
    void OnLoadProgress(int progress) override { view->setProgress(progress); }
    void OnPrintRequested() override { }
    bool OnDownloadRequested() override { return false; }
    void OnTitleChanged(const char *title) override
    {
        view->window()->setWindowTitle(QStringLiteral("KavraViewer - ") + QString::fromUtf8(title));
    }
    void OnStatusBarMessage(const char *) override { }
    void OnNavigationRequested() override { }
    void OnGeometryChangeRequested(int, int) override { }
    void OnCreatingRequest(const char *) override { }
    void OnURLChanged(const char *url) override { urlBar->setText(QString::fromUtf8(url)); }
    void OnHTMLControlClicked(const KAVRA::KavraHTMLControl &) override { }
    void OnPluginCreated(const KAVRA::KavraPluginWidget &) override { }
    void OnPluginDirty(const KAVRA::KavraPluginWidget &) override { }
    std::string OnScriptCommand(const char *) override { return std::string(); }
    void OnDirty(KAVRA::IKavraBrowser *) override { view->update(); }
    void OnNewWindowRequested(bool, const char *url) override
    {
        status->setText(QStringLiteral("New window: ") + QString::fromUtf8(url));
    }
    std::string OnChooseFile(const char *) override { return std::string(); }
    void OnJavaScriptAlert(const char *message) override
    {
        status->setText(QStringLiteral("Alert: ") + QString::fromUtf8(message));
    }
    bool OnJavaScriptConfirm(const char *) override { return false; }
    std::string OnJavaScriptPrompt(const char *, const char *, bool &) override
    {
        return std::string();
    }
    void OnJavaScriptConsoleMessage(const char *, int, const char *) override { }
    void OnLinkHovered(bool) override { }
    void OnRequestError() override { }

    void OnLoadStatus(KAVRA::IKavraBrowser *, const char *url, int httpStatus, int networkError,
        const char *errorText) override
    {
        QString text = QString::fromUtf8(url);
        if (httpStatus)
            text += QStringLiteral("  HTTP %1").arg(httpStatus);
        if (networkError)
            text += QStringLiteral("  error %1: %2")
                        .arg(networkError)
                        .arg(QString::fromUtf8(errorText));
        status->setText(text);
        // Error 5 is a load that was stopped, by the host or by the next load,
        // which is no news to the viewer; the status line still names it.
        if (networkError != 0 && networkError != 5) {
            std::printf("load failed: %s: %s\n", url, errorText);
            std::fflush(stdout);
            view->showLoadError(QString::fromUtf8(url), QString::fromUtf8(errorText));
        }
    }
    void OnSelectPopupShown(KAVRA::IKavraBrowser *, const KAVRA::KavraSelectPopup &popup) override
    {
        view->showList(popup);
    }
    void OnSelectPopupHidden(KAVRA::IKavraBrowser *, int popupId) override
    {
        view->hideList(popupId);
    }
    void OnCursorChanged(KAVRA::IKavraBrowser *, int cursorShape) override
    {
        view->setCursor(QCursor(Qt::CursorShape(cursorShape)));
    }
    void OnToolTipChanged(KAVRA::IKavraBrowser *, const char *text) override
    {
        view->setToolTip(QString::fromUtf8(text));
    }
};

void printUsage(std::FILE *to)
{
    std::fprintf(to,
        "Usage: kavra-viewer [--help] [URL] [WIDTHxHEIGHT]\n"
        "Shows URL (default about:blank) in a window of WIDTHxHEIGHT pixels (default\n"
        "800x450, at most 3840x2160), driven by the keyboard as by a television remote.\n"
        "\nKeys:\n");
    for (const auto &key : SurfaceView::keyLegend())
        std::fprintf(
            to, "  %-20s %s\n", key.first.toUtf8().constData(), key.second.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // --help is answered before any window system is opened, so that it
    // works without a display.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printUsage(stdout);
            return 0;
        }
    }

    // The viewer's own application object; the library uses it. It takes
    // Qt's own options (-platform, ...) out of the arguments.
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString start = arguments.size() > 1 ? arguments.at(1) : QStringLiteral("about:blank");
    int width = 800;
    int height = 450;
    char tail = 0;
    if (arguments.size() > 3 || start.startsWith(QLatin1Char('-'))
        || (arguments.size() > 2
            && (std::sscanf(
                    arguments.at(2).toLatin1().constData(), "%dx%d%c", &width, &height, &tail)
                    != 2
                || width <= 0 || height <= 0 || width > 3840 || height > 2160))) {
        printUsage(stderr);
        return 2;
    }

    KAVRA::BrowserManager manager;
    manager.Initialize(argc, argv);
    manager.SetLargeSurfaces(true);
    KAVRA::IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser)
        return 1;
    browser->Init(width, height, nullptr, nullptr, false, 0);
    browser->SetSpatialNavigation(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("KavraViewer"));
    QVBoxLayout *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLineEdit *urlBar = new QLineEdit;
    urlBar->setFixedHeight(30);
    layout->addWidget(urlBar);
    SurfaceView *view = new SurfaceView(browser, width, height);
    layout->addWidget(view);
    QLabel *status = new QLabel(QStringLiteral("F1: keys"));
    status->setFixedHeight(24);
    layout->addWidget(status);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ViewerHost host;
    host.view = view;
    host.urlBar = urlBar;
    host.status = status;
    browser->AddListener(&host);
    browser->SetEventHandler(&host);
    view->onBack = [browser] { browser->Back(); };
    view->onReload = [browser] { browser->Reload(); };
    view->onRetry = [browser](const QString &url) {
        browser->LoadURL(QUrl::fromUserInput(url).toEncoded().constData());
    };
    view->onUrlBar = [urlBar] {
        urlBar->setFocus(Qt::ShortcutFocusReason);
        urlBar->selectAll();
    };

    QObject::connect(urlBar, &QLineEdit::returnPressed, [&] {
        const QUrl url = QUrl::fromUserInput(urlBar->text());
        browser->LoadURL(url.toEncoded().constData());
        view->setFocus();
    });
    // Closing the window ends the library's loop, which runs the window too.
    QObject::connect(&application, &QApplication::lastWindowClosed, [&] {
        browser->SetEventHandler(nullptr);
        manager.Shutdown(false);
    });
    application.setQuitOnLastWindowClosed(false);

    window.show();
    view->setFocus();
    browser->LoadURL(QUrl::fromUserInput(start).toEncoded().constData());
    manager.RunEventLoop();
    // The deferred shutdown deletes the browser on the next passes.
    for (int i = 0; i < 3; ++i)
        manager.PumpEvents();
    return 0;
}
