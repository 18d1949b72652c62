#include "current/KavraJavaScriptObject.h"

#include <QEvent>

KavraJavaScriptObject::KavraJavaScriptObject(QObject *parent)
    : QObject(parent)
{ }

bool KavraJavaScriptObject::event(QEvent *event)
{
    // Pages can call the deleteLater slot every object inherits; the object
    // belongs to its browser and goes only with it.
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}

void KavraJavaScriptObject::exec(QString script)
{
    Q_EMIT executeInKavra(script);
}

QString KavraJavaScriptObject::exec2(QString script)
{
    return Q_EMIT executeMediaAction(script);
}
