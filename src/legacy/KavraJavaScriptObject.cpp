#include "legacy/KavraJavaScriptObject.h"

#include <QEvent>

KavraJavaScriptObject::KavraJavaScriptObject(QObject *parent)
    : QObject(parent)
{ }

bool KavraJavaScriptObject::event(QEvent *event)
{
    // deleteLater is a slot too, callable from any page: the object goes only
    // with its browser.
    return event->type() == QEvent::DeferredDelete || QObject::event(event);
}

void KavraJavaScriptObject::exec(QString script)
{
    Q_EMIT executeInKavra(script);
}
