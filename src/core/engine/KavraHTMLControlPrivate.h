#ifndef KAVRA_KAVRAHTMLCONTROLPRIVATE_H
#define KAVRA_KAVRAHTMLCONTROLPRIVATE_H

#include <QRect>
#include <QString>

namespace KAVRA {

// The record shared by the copies of one KavraHTMLControl, and what a control
// is and does whichever contract's handle it sits behind. A record of its own
// stands for no element (a handle made empty) and answers as one whose
// element is gone; each engine's records answer for their element. The count
// is a plain integer: handles live on the library's thread only.
class KavraHTMLControlPrivate
{
public:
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

    // A rectangle as the handles hand it out: through each pointer that is
    // not null.
    static void writeRect(const QRect &rect, int *x, int *y, int *width, int *height);

    KavraHTMLControlPrivate() = default;
    virtual ~KavraHTMLControlPrivate() = default;
    KavraHTMLControlPrivate(const KavraHTMLControlPrivate &) = delete;
    KavraHTMLControlPrivate &operator=(const KavraHTMLControlPrivate &) = delete;

    virtual Kind kind() const { return Kind::Other; }
    // Page coordinates, unzoomed.
    virtual QRect rect() const { return QRect(); }
    // The block around the hit point, not the control itself, in page
    // coordinates; 0, 0, 1024, 768 without one.
    virtual QRect zoomRect() const { return QRect(0, 0, 1024, 768); }
    virtual QString tagName() const { return QString(); }
    virtual QString id() const { return QString(); }
    // The control's current value.
    virtual QString text() { return QString(); }
    virtual void setCaretAtEnd() { }
    virtual bool isChecked() { return false; }
    // True when the record came from a hit test that landed in a link.
    virtual bool isClickable() const { return false; }
    virtual void focus() { }
    virtual bool hasFocus() const { return false; }
    virtual QString styleProperty(const QString &name) const;
    virtual void setStyleProperty(const QString &name, const QString &value);

    int ref = 1;
};

} // namespace KAVRA

#endif
