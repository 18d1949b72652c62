// The virtual operations of an exported header in declaration order, read from
// the header's text: the order hosts compile against, position by position.
#ifndef KAVRA_TEST_DECLAREDOPERATIONS_H
#define KAVRA_TEST_DECLAREDOPERATIONS_H

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace KAVRA {
namespace Test {

// Empty when the header cannot be read.
inline QStringList declaredOperations(const QString &headerPath)
{
    QFile file(headerPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QRegularExpression virtualOperation(QStringLiteral("virtual\\s+[^;{(]*?(~?\\w+)\\s*\\("));
    auto it = virtualOperation.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace Test
} // namespace KAVRA

#endif
