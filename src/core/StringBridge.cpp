#include "StringBridge.h"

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
