#include "KavraJavaScriptObject.h"

namespace KAVRA {

KavraJavaScriptObject::KavraJavaScriptObject(QObject *parent)
    : QObject(parent)
{ }

void KavraJavaScriptObject::exec(QString script)
{
    Q_EMIT executeInKavra(script);
}

QString KavraJavaScriptObject::exec2(QString script)
{
    return Q_EMIT executeMediaAction(script);
}

} // namespace KAVRA
