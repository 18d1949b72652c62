#ifndef KAVRA_KAVRAHTMLCONTROLPRIVATE_H
#define KAVRA_KAVRAHTMLCONTROLPRIVATE_H

#include <QRect>
#include <QString>
#include <QWebElement>
#include <QWebHitTestResult>

namespace KAVRA {

// The record shared by the copies of one KavraHTMLControl, and what a control
// is and does whichever contract's handle it sits behind. The count is a
// plain integer: handles live on the library's thread only.
class KavraHTMLControlPrivate
{
public:
    enum CoordinateMode { PageCoordinates = 0, ViewCoordinates = 1 };

    // What an element is to a remote control. Each deliverable numbers the
    // kinds its own way.
    enum class Kind {
        Text,
        TextArea,
        Label,
        Select,
        Button,
        Radio,
        Checkbox,
        Link,
        Password,
        Image,
        Embed,
        Div,
        Object,
        Other
    };
    static const int KindCount = int(Kind::Other) + 1;

    // The tag, and for inputs the type, that finds the elements of a kind.
    // The tag is null for kinds that no lookup finds: object elements and
    // everything else.
    struct KindTag
    {
        const char *tag;
        const char *inputType;
    };
    static KindTag tagOf(Kind kind);

    KavraHTMLControlPrivate() = default;
    explicit KavraHTMLControlPrivate(const QWebElement &element);
    explicit KavraHTMLControlPrivate(const QWebHitTestResult &hitTest);

    // From a rectangle in the element's frame document to page coordinates
    // (main frame document) or view coordinates (visible viewport), through
    // every frame up to the main frame, unzoomed. Shared with plugin widgets.
    static QRect mapElementRect(const QWebElement &element, const QRect &rect, CoordinateMode mode);
    // A rectangle as the handles hand it out: through each pointer that is
    // not null.
    static void writeRect(const QRect &rect, int *x, int *y, int *width, int *height);

    Kind kind() const;
    // Page coordinates, unzoomed.
    QRect rect() const;
    // The block around the hit point, not the control itself, in page
    // coordinates; 0, 0, 1024, 768 without one.
    QRect zoomRect() const;
    QString id() const;
    // The control's current value.
    QString text();
    void setCaretAtEnd();
    bool isChecked();
    // True when the record came from a hit test that landed in a link.
    bool isClickable() const;
    void focus();
    bool hasFocus() const;
    QString styleProperty(const QString &name) const;
    void setStyleProperty(const QString &name, const QString &value);

    int ref = 1;
    QWebElement element;
    QWebHitTestResult hitTest;
};

} // namespace KAVRA

#endif
