#ifndef KAVRA_DEFERREDDELETION_H
#define KAVRA_DEFERREDDELETION_H

class QObject;

namespace KAVRA {

// Deletes the object at a later event pass at which no listener call is in
// progress: until then the engine call that led to the callback (a dialog,
// the script around it) may be on the stack below it, with the object's code
// in it. A deferred deletion would not do: a host that pumps events from
// inside the callback runs it there.
void deleteWhenUnwound(QObject *object);

} // namespace KAVRA

#endif
