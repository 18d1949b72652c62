#include "engines/qtwebkit/ElementControl.h"

#include <QTransform>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

ElementControl::ElementControl(const QWebElement &element)
    : element(element)
{ }

ElementControl::ElementControl(const QWebHitTestResult &hitTest)
    : element(hitTest.element())
    , hitTest(hitTest)
{ }

std::function<KavraHTMLControlPrivate *()> ElementControl::maker(const QWebElement &element)
{
    return [element] { return new ElementControl(element); };
}

QRect ElementControl::mapElementRect(
    const QWebElement &element, const QRect &rect, CoordinateMode mode)
{
    QRect mapped = rect;
    QWebFrame *frame = element.webFrame();
    for (QWebFrame *f = frame; f; f = f->parentFrame()) {
        mapped.translate(f->geometry().topLeft());
        const bool isMainFrame = !f->parentFrame();
        if (mode == ViewCoordinates || !isMainFrame)
            mapped.translate(-f->scrollPosition());
    }
    if (element.isNull() || !frame || !frame->page() || !frame->page()->mainFrame())
        return mapped;
    const qreal zoom = frame->page()->mainFrame()->zoomFactor();
    if (zoom == 1.0)
        return mapped;
    return QTransform::fromScale(1.0 / zoom, 1.0 / zoom).mapRect(mapped);
}

ElementControl::Kind ElementControl::kind() const
{
    const QString tag = element.tagName().toLower();
    if (tag == QLatin1String("input")) {
        const QString type
            = element.attribute(QStringLiteral("type"), QStringLiteral("text")).toLower();
        if (type == QLatin1String("text"))
            return Kind::Text;
        if (type == QLatin1String("password"))
            return Kind::Password;
        if (type == QLatin1String("checkbox"))
            return Kind::Checkbox;
        if (type == QLatin1String("radio"))
            return Kind::Radio;
        if (type == QLatin1String("submit") || type == QLatin1String("reset")
            || type == QLatin1String("file") || type == QLatin1String("image")
            || type == QLatin1String("button"))
            return Kind::Button;
        // Search, email, hidden and the rest take text as far as a remote
        // control is concerned.
        return Kind::Text;
    }
    if (tag == QLatin1String("button"))
        return Kind::Button;
    if (tag == QLatin1String("select"))
        return Kind::Select;
    if (tag == QLatin1String("textarea"))
        return Kind::TextArea;
    if (tag == QLatin1String("label"))
        return Kind::Label;
    if (tag == QLatin1String("a"))
        return Kind::Link;
    if (tag == QLatin1String("img"))
        return Kind::Image;
    if (tag == QLatin1String("embed"))
        return Kind::Embed;
    if (tag == QLatin1String("div"))
        return Kind::Div;
    if (tag == QLatin1String("object"))
        return Kind::Object;
    return Kind::Other;
}

QRect ElementControl::rect() const
{
    return mapElementRect(element, element.geometry(), PageCoordinates);
}

QRect ElementControl::zoomRect() const
{
    // Zooming onto a link should show the paragraph it sits in.
    const QWebElement block = hitTest.enclosingBlockElement();
    if (block.isNull())
        return QRect(0, 0, 1024, 768);
    return mapElementRect(block, block.geometry(), PageCoordinates);
}

QString ElementControl::id() const
{
    return element.attribute(QStringLiteral("id"));
}

QString ElementControl::text()
{
    const QVariant value = element.evaluateJavaScript(QStringLiteral("this.value"));
    if (value.isNull())
        return element.attribute(QStringLiteral("value"));
    return value.toString();
}

void ElementControl::setCaretAtEnd()
{
    // The UTF-8 length is never shorter than the value's own length, and the
    // page clamps selection positions to the value, so this lands at the end.
    element.evaluateJavaScript(
        QStringLiteral("this.selectionStart=%1").arg(text().toUtf8().size()));
    element.evaluateJavaScript(QStringLiteral("this.selectionEnd=%1").arg(text().toUtf8().size()));
}

bool ElementControl::isChecked()
{
    const QVariant checked = element.evaluateJavaScript(QStringLiteral("this.checked"));
    if (checked.isNull())
        return !element.attribute(QStringLiteral("checked")).isEmpty();
    return checked.toBool();
}

bool ElementControl::isClickable() const
{
    return !hitTest.linkUrl().isEmpty();
}

void ElementControl::focus()
{
    element.setFocus();
}

bool ElementControl::hasFocus() const
{
    return element.hasFocus();
}

QString ElementControl::styleProperty(const QString &name) const
{
    return element.styleProperty(name, QWebElement::ComputedStyle);
}

void ElementControl::setStyleProperty(const QString &name, const QString &value)
{
    element.setStyleProperty(name, value);
}

} // namespace KAVRA
