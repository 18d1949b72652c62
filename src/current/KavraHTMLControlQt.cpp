#include "KavraHTMLControl.h"

#include "StringBridge.h"
#include "page/KavraHTMLControlPrivate.h"
#include "page/SharedRecord.h"

#include <QTransform>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toLatin1;
using StringBridge::toUtf8;

namespace {

void writeRect(const QRect &rect, int *x, int *y, int *width, int *height)
{
    if (x)
        *x = rect.left();
    if (y)
        *y = rect.top();
    if (width)
        *width = rect.right() - rect.left() + 1;
    if (height)
        *height = rect.bottom() - rect.top() + 1;
}

} // namespace

KavraHTMLControlPrivate::KavraHTMLControlPrivate(const QWebElement &element)
    : element(element)
{ }

KavraHTMLControlPrivate::KavraHTMLControlPrivate(const QWebHitTestResult &hitTest)
    : element(hitTest.element())
    , hitTest(hitTest)
{ }

QRect KavraHTMLControlPrivate::mapElementRect(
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

KavraHTMLControl::KavraHTMLControl()
    : d(new KavraHTMLControlPrivate)
{ }

KavraHTMLControl::KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt)
    : d(adopt ? d : SharedRecord::acquire(d))
{ }

KavraHTMLControl::KavraHTMLControl(const KavraHTMLControl &other)
    : d(SharedRecord::acquire(other.d))
{ }

KavraHTMLControl &KavraHTMLControl::operator=(const KavraHTMLControl &other)
{
    SharedRecord::assign(d, other.d);
    return *this;
}

KavraHTMLControl::~KavraHTMLControl()
{
    SharedRecord::release(d);
}

KavraHTMLControlPrivate *KavraHTMLControl::data() const
{
    return d;
}

bool KavraHTMLControl::operator==(const KavraHTMLControl &other) const
{
    return d == other.d;
}

ControlType KavraHTMLControl::GetControlType() const
{
    const QString tag = d->element.tagName().toLower();
    if (tag == QLatin1String("input")) {
        const QString type
            = d->element.attribute(QStringLiteral("type"), QStringLiteral("text")).toLower();
        if (type == QLatin1String("text"))
            return CONTROL_TEXT;
        if (type == QLatin1String("password"))
            return CONTROL_PASSWORD;
        if (type == QLatin1String("checkbox"))
            return CONTROL_CHECKBOX;
        if (type == QLatin1String("radio"))
            return CONTROL_RADIO;
        if (type == QLatin1String("submit") || type == QLatin1String("reset")
            || type == QLatin1String("file") || type == QLatin1String("image")
            || type == QLatin1String("button"))
            return CONTROL_BUTTON;
        // Search, email, hidden and the rest take text as far as a remote
        // control is concerned.
        return CONTROL_TEXT;
    }
    if (tag == QLatin1String("button"))
        return CONTROL_BUTTON;
    if (tag == QLatin1String("select"))
        return CONTROL_SELECT;
    if (tag == QLatin1String("textarea"))
        return CONTROL_TEXTAREA;
    if (tag == QLatin1String("label"))
        return CONTROL_LABEL;
    if (tag == QLatin1String("a"))
        return CONTROL_LINK;
    if (tag == QLatin1String("img"))
        return CONTROL_IMAGE;
    if (tag == QLatin1String("embed"))
        return CONTROL_EMBED;
    if (tag == QLatin1String("div"))
        return CONTROL_DIV;
    if (tag == QLatin1String("object"))
        return CONTROL_OBJECT;
    return CONTROL_OTHER;
}

void KavraHTMLControl::GetControlRect(int *x, int *y, int *width, int *height) const
{
    const QRect rect = KavraHTMLControlPrivate::mapElementRect(
        d->element, d->element.geometry(), KavraHTMLControlPrivate::PageCoordinates);
    writeRect(rect, x, y, width, height);
}

void KavraHTMLControl::GetZoomRect(int *x, int *y, int *width, int *height) const
{
    // The block around the hit point, not the control itself: zooming onto a
    // link should show the paragraph it sits in.
    const QWebElement block = d->hitTest.enclosingBlockElement();
    const QRect rect = block.isNull()
        ? QRect(0, 0, 1024, 768)
        : KavraHTMLControlPrivate::mapElementRect(
            block, block.geometry(), KavraHTMLControlPrivate::PageCoordinates);
    writeRect(rect, x, y, width, height);
}

std::string KavraHTMLControl::GetControlId() const
{
    return toUtf8(d->element.attribute(QStringLiteral("id")));
}

std::string KavraHTMLControl::GetControlText() const
{
    const QVariant value = d->element.evaluateJavaScript(QStringLiteral("this.value"));
    if (value.isNull())
        return toUtf8(d->element.attribute(QStringLiteral("value")));
    return toUtf8(value.toString());
}

void KavraHTMLControl::SetCaretAtEndOfControl() const
{
    // The UTF-8 length is never shorter than the value's own length, and the
    // page clamps selection positions to the value, so this lands at the end.
    d->element.evaluateJavaScript(
        QStringLiteral("this.selectionStart=%1").arg(GetControlText().size()));
    d->element.evaluateJavaScript(
        QStringLiteral("this.selectionEnd=%1").arg(GetControlText().size()));
}

bool KavraHTMLControl::IsControlSelected() const
{
    const QVariant checked = d->element.evaluateJavaScript(QStringLiteral("this.checked"));
    if (checked.isNull())
        return !d->element.attribute(QStringLiteral("checked")).isEmpty();
    return checked.toBool();
}

bool KavraHTMLControl::IsClickable() const
{
    return !d->hitTest.linkUrl().isEmpty();
}

void KavraHTMLControl::Focus() const
{
    d->element.setFocus();
}

bool KavraHTMLControl::HasFocus() const
{
    return d->element.hasFocus();
}

std::string KavraHTMLControl::GetStyleProperty(std::string name) const
{
    return toLatin1(d->element.styleProperty(fromLatin1(name), QWebElement::ComputedStyle));
}

void KavraHTMLControl::SetStyleProperty(std::string name, std::string value) const
{
    d->element.setStyleProperty(fromLatin1(name), fromLatin1(value));
}

bool KavraHTMLControl::ConvertKavraTypeToQTagAndType(
    ControlType type, std::string &tag, std::string &inputType)
{
    inputType.clear();
    switch (type) {
    case CONTROL_TEXT:
        tag = "input";
        inputType = "text";
        return true;
    case CONTROL_TEXTAREA:
        tag = "textarea";
        return true;
    case CONTROL_LABEL:
        tag = "label";
        return true;
    case CONTROL_SELECT:
        tag = "select";
        return true;
    case CONTROL_BUTTON:
        tag = "input";
        inputType = "submit";
        return true;
    case CONTROL_RADIO:
        tag = "input";
        inputType = "radio";
        return true;
    case CONTROL_CHECKBOX:
        tag = "input";
        inputType = "checkbox";
        return true;
    case CONTROL_LINK:
        tag = "a";
        return true;
    case CONTROL_PASSWORD:
        tag = "input";
        inputType = "password";
        return true;
    case CONTROL_IMAGE:
        tag = "img";
        return true;
    case CONTROL_EMBED:
        tag = "embed";
        return true;
    case CONTROL_DIV:
        tag = "div";
        return true;
    case CONTROL_OBJECT:
    case CONTROL_OTHER:
        break;
    }
    return false;
}

} // namespace KAVRA
