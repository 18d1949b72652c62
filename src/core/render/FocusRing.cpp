#include "core/render/FocusRing.h"

#include "core/StringBridge.h"

#include <QRegularExpression>
#include <QtGlobal>
#include <QtMath>

#include <cstring>

namespace KAVRA {

namespace {

const int DefaultWidth = 4;
const int DefaultOffset = 3;
const int MaxWidth = 16;
const int MaxOffset = 16;
// What a host's own style sheet may hold, in UTF-8 bytes.
const int MaxStyleSheetBytes = 65536;
// The dark (or light) bands on either side of the ring, which make it stand
// out of any background.
const int HaloWidth = 3;

// "#rgb", "#rrggbb" or a colour name; the other forms QColor reads
// ("#aarrggbb" among them) mean another colour in CSS, so they are refused.
bool parseColor(const char *text, QColor *color)
{
    const QString name = QString::fromLatin1(text).trimmed();
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
    static const QRegularExpression word(QStringLiteral("^[a-zA-Z]+$"));
    if (!hex.match(name).hasMatch() && !word.match(name).hasMatch())
        return false;
    const QColor parsed(name);
    if (!parsed.isValid())
        return false;
    *color = parsed;
    return true;
}

// Black bands round a light ring, white round a dark one (WCAG's relative
// luminance, on either side of the middle contrast).
QColor haloFor(const QColor &color)
{
    auto linear = [](qreal channel) {
        return channel <= 0.03928 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
    };
    const qreal luminance = 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

} // namespace

FocusRing::FocusRing()
    : m_color(Qt::white)
    , m_width(DefaultWidth)
    , m_offset(DefaultOffset)
{ }

bool FocusRing::set(
    const char *color, int width, int offset, const char *styleSheet, const char *caller)
{
    if (styleSheet && *styleSheet) {
        QString sheet;
        if (std::strlen(styleSheet) > size_t(MaxStyleSheetBytes)
            || !StringBridge::fromStrictUtf8(styleSheet, &sheet)) {
            qWarning("KAVRA: %s: the style sheet is not UTF-8 of at most %d bytes; nothing "
                     "changes",
                caller, MaxStyleSheetBytes);
            return false;
        }
        m_hostStyleSheet = sheet;
        return true;
    }
    QColor ringColor(Qt::white);
    if (color && *color && !parseColor(color, &ringColor)) {
        qWarning("KAVRA: %s: \"%s\" is not a colour (#rgb, #rrggbb or a name); nothing changes",
            caller, color);
        return false;
    }
    if (width < 0) {
        qWarning("KAVRA: %s: a width of %d pixels; nothing changes", caller, width);
        return false;
    }
    if (width > MaxWidth) {
        qWarning("KAVRA: %s: a width of %d pixels is beyond %d; the ring is %d pixels wide", caller,
            width, MaxWidth, MaxWidth);
        width = MaxWidth;
    }
    const int boundedOffset = qBound(0, offset, MaxOffset);
    if (boundedOffset != offset)
        qWarning("KAVRA: %s: an offset of %d pixels is outside 0 to %d; the ring is %d pixels off",
            caller, offset, MaxOffset, boundedOffset);
    m_hostStyleSheet.clear();
    m_color = ringColor;
    m_width = width;
    m_offset = boundedOffset;
    return true;
}

QString FocusRing::styleSheet() const
{
    if (!m_hostStyleSheet.isEmpty())
        return m_hostStyleSheet;
    if (m_width == 0)
        return QString();
    // The outline is the ring; the shadow, spread past it and painted under
    // it, makes the bands in the gap and outside. A page that sets either
    // property on its focused elements keeps its own.
    return QStringLiteral(":focus { outline: %1px solid %2; outline-offset: %3px; "
                          "box-shadow: 0 0 0 %4px %5; }")
        .arg(m_width)
        .arg(cssColor(m_color))
        .arg(m_offset)
        .arg(m_offset + m_width + HaloWidth)
        .arg(cssColor(haloFor(m_color)));
}

} // namespace KAVRA
