#include "DeferredDeletion.h"

#include "ListenerList.h"

#include <QObject>
#include <QTimer>

namespace KAVRA {

void deleteWhenUnwound(QObject *object)
{
    QTimer::singleShot(0, object, [object] {
        if (ListenerWalk::walking())
            deleteWhenUnwound(object);
        else
            delete object;
    });
}

} // namespace KAVRA
