#ifndef KAVRA_SHAREDRECORD_H
#define KAVRA_SHAREDRECORD_H

namespace KAVRA {

// Reference counting of the records behind the exported value handles. The
// count is a plain integer: handles live on the library's thread only.
namespace SharedRecord {

template <typename Record> Record *acquire(Record *record)
{
    ++record->ref;
    return record;
}

template <typename Record> void release(Record *record)
{
    if (--record->ref == 0)
        delete record;
}

// Takes the new record before releasing the old one, so that assigning a
// handle to itself is safe.
template <typename Record> void assign(Record *&target, Record *source)
{
    Record *previous = target;
    target = acquire(source);
    release(previous);
}

} // namespace SharedRecord
} // namespace KAVRA

#endif
