// The widget that shows one browser's surface at its size and drives the
// browser as a television remote and a pointer would: keys become the
// library's remote-control codes, typed text goes in through InsertText, and
// a select list the page opens is drawn here and answered from here.
#ifndef KAVRA_VIEWER_SURFACEVIEW_H
#define KAVRA_VIEWER_SURFACEVIEW_H

#include <Kavra.h>

#include <QWidget>

#include <functional>

class SurfaceView : public QWidget
{
public:
    SurfaceView(KAVRA::IKavraBrowser *browser, int width, int height);

    // The page opened a list: draw it under its element and take the keys.
    void showList(const KAVRA::KavraSelectPopup &popup);
    // The page closed it: forget it.
    void hideList(int popupId);

    // Called for keys that belong to the viewer, not the page (Back).
    std::function<void()> onBack;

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
    QRect listRect() const;
    QRect rowRect(int index) const;
    void moveHighlight(int step);
    void answer(int index);
    bool listKey(QKeyEvent *event);

    KAVRA::IKavraBrowser *m_browser;
    KAVRA::KavraSelectPopup m_popup;
    int m_highlight = -1;
    bool m_swallowRelease = false;
};

#endif
