#include "core/StringBridge.h"

#include <QTextCodec>

#include <cstring>

namespace KAVRA {
namespace StringBridge {

QString fromLatin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QString fromLatin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), int(text.size()));
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

bool fromStrictUtf8(const char *utf8, QString *text)
{
    if (!utf8)
        return false;
    // A leading byte-order mark is text like any other here, not a header.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString decoded
        = QTextCodec::codecForMib(106)->toUnicode(utf8, int(std::strlen(utf8)), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    *text = decoded;
    return true;
}

std::string toStdString(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string toUtf8(const QString &text)
{
    return toStdString(text.toUtf8());
}

std::string toLatin1(const QString &text)
{
    return toStdString(text.toLatin1());
}

} // namespace StringBridge
} // namespace KAVRA
