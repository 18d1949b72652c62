// Strings across the exported interfaces, which carry no Qt types: 8-bit
// arguments are read as Latin-1, texts from the page go out as UTF-8 (or
// Latin-1 where a contract says so), and byte strings keep every byte, zero
// bytes included.
#ifndef KAVRA_STRINGBRIDGE_H
#define KAVRA_STRINGBRIDGE_H

#include <QByteArray>
#include <QString>

#include <string>

namespace KAVRA {
namespace StringBridge {

// A null pointer gives a null text.
QString fromLatin1(const char *text);
QString fromLatin1(const std::string &text);
QString fromUtf8(const std::string &text);
// Strict decoding for text the host types: false (and *text untouched) for a
// null pointer and for bytes that are not well-formed UTF-8, overlong forms
// (an encoded zero among them), surrogates and truncated sequences included.
bool fromStrictUtf8(const char *utf8, QString *text);

std::string toStdString(const QByteArray &bytes);
std::string toUtf8(const QString &text);
std::string toLatin1(const QString &text);

} // namespace StringBridge
} // namespace KAVRA

#endif
