#include "core/engine/KavraHTMLControlPrivate.h"

namespace KAVRA {

namespace {

// In the order of the kinds.
const KavraHTMLControlPrivate::KindTag KindTags[KavraHTMLControlPrivate::KindCount] = {
    { "input", "text" },
    { "textarea", nullptr },
    { "label", nullptr },
    { "select", nullptr },
    { "input", "submit" },
    { "input", "radio" },
    { "input", "checkbox" },
    { "a", nullptr },
    { "input", "password" },
    { "img", nullptr },
    { "embed", nullptr },
    { "div", nullptr },
    { nullptr, nullptr },
    { nullptr, nullptr },
};

} // namespace

KavraHTMLControlPrivate::KindTag KavraHTMLControlPrivate::tagOf(Kind kind)
{
    return KindTags[int(kind)];
}

void KavraHTMLControlPrivate::writeRect(const QRect &rect, int *x, int *y, int *width, int *height)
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

QString KavraHTMLControlPrivate::styleProperty(const QString &) const
{
    return QString();
}

void KavraHTMLControlPrivate::setStyleProperty(const QString &, const QString &) { }

} // namespace KAVRA
