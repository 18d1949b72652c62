// The widget that shows one browser's surface at its size and drives the
// browser as a television remote and a pointer would: keys become the
// library's remote-control codes, typed text goes in through InsertText, and
// a select list the page opens is drawn here and answered from here. Over
// the page it draws what a viewer on the sofa needs: the load's progress, a
// page for a load that failed, and the legend of the keys.
#ifndef KAVRA_VIEWER_SURFACEVIEW_H
#define KAVRA_VIEWER_SURFACEVIEW_H

#include <Kavra.h>

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <utility>

class SurfaceView : public QWidget
{
public:
    SurfaceView(KAVRA::IKavraBrowser *browser, int width, int height);

    // The page opened a list: draw it under its element and take the keys.
    void showList(const KAVRA::KavraSelectPopup &popup);
    // The page closed it: forget it.
    void hideList(int popupId);
    // The main frame's load: its progress in percent, -1 once it is over.
    void setProgress(int percent);
    // The load of url failed for reason: shown until the next load starts.
    void showLoadError(const QString &url, const QString &reason);
    void hideLoadError();
    bool loadErrorShown() const { return !m_errorUrl.isEmpty(); }
    void toggleLegend();

    // The keys and what they do, as the legend and --help show them.
    static QVector<std::pair<QString, QString>> keyLegend();
    // The text a key event types, whole: a character outside the Basic
    // Multilingual Plane (an emoji) is two UTF-16 units, and one key may type
    // several characters. Control characters (Ctrl+letter) type nothing.
    static QString typedText(const QString &text);

    // Called for keys that belong to the viewer, not the page.
    std::function<void()> onBack;
    std::function<void(const QString &url)> onRetry;
    std::function<void()> onReload;
    std::function<void()> onUrlBar;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool listOpen() const { return m_popup.popupId != 0; }
    // The list inside the view: under its element, else above it, else as
    // low as it fits; as many rows as the view has room for.
    QRect listRect() const;
    int visibleRows() const;
    // The row's rectangle; empty when it is scrolled out of the list.
    QRect rowRect(int index) const;
    // Scrolls the list so that the highlighted row shows.
    void scrollToHighlight();
    bool viewerKey(QKeyEvent *event);
    void paintList(QPainter &painter);
    void paintLegend(QPainter &painter);
    void paintLoadError(QPainter &painter);
    void moveHighlight(int step);
    void answer(int index);
    bool listKey(QKeyEvent *event);

    KAVRA::IKavraBrowser *m_browser;
    KAVRA::KavraSelectPopup m_popup;
    int m_highlight = -1;
    int m_firstRow = 0;
    bool m_swallowRelease = false;
    int m_progress = -1;
    bool m_legendShown = false;
    QString m_errorUrl;
    QString m_errorReason;
};

#endif
