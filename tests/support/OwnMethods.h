// The signals and slots a Qt class declares itself, as text: what code that
// connects by name relies on, in the meta-object's order.
#ifndef KAVRA_TEST_OWNMETHODS_H
#define KAVRA_TEST_OWNMETHODS_H

#include <QMetaMethod>
#include <QMetaObject>
#include <QStringList>

namespace KAVRA {
namespace Test {

// "kind signature(parameter names)" for each method the class itself declares.
inline QStringList ownMethods(const QMetaObject *meta)
{
    QStringList methods;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const char *kind = method.methodType() == QMetaMethod::Signal ? "signal" : "slot";
        QStringList names;
        for (const QByteArray &name : method.parameterNames())
            names << QString::fromLatin1(name);
        methods << QStringLiteral("%1 %2(%3)")
                       .arg(QLatin1String(kind), QString::fromLatin1(method.methodSignature()),
                           names.join(QLatin1Char(',')));
    }
    return methods;
}

} // namespace Test
} // namespace KAVRA

#endif
