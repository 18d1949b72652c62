#ifndef KAVRA_ELEMENTCONTROL_H
#define KAVRA_ELEMENTCONTROL_H

#include "core/engine/KavraHTMLControlPrivate.h"

#include <QRect>
#include <QString>
#include <QWebElement>
#include <QWebHitTestResult>

#include <functional>

namespace KAVRA {

// A control's record over one of the engine's elements, or over a hit test
// and the element it found.
class ElementControl : public KavraHTMLControlPrivate
{
public:
    enum CoordinateMode { PageCoordinates = 0, ViewCoordinates = 1 };

    explicit ElementControl(const QWebElement &element);
    explicit ElementControl(const QWebHitTestResult &hitTest);

    // From a rectangle in the element's frame document to page coordinates
    // (main frame document) or view coordinates (visible viewport), through
    // every frame up to the main frame, unzoomed. Shared with plugin widgets.
    static QRect mapElementRect(const QWebElement &element, const QRect &rect, CoordinateMode mode);

    // Makes records of the element, each for a handle to adopt. Built where
    // the records' type information is, for code built without it.
    static std::function<KavraHTMLControlPrivate *()> maker(const QWebElement &element);

    Kind kind() const override;
    QRect rect() const override;
    QRect zoomRect() const override;
    QString tagName() const override { return element.tagName(); }
    QString id() const override;
    QString text() override;
    void setCaretAtEnd() override;
    bool isChecked() override;
    bool isClickable() const override;
    void focus() override;
    bool hasFocus() const override;
    QString styleProperty(const QString &name) const override;
    void setStyleProperty(const QString &name, const QString &value) override;

    QWebElement element;
    QWebHitTestResult hitTest;
};

} // namespace KAVRA

#endif
