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

// The special members every exported value handle has, written once for every
// contract: a handle on a fresh record, the library's adopting constructor,
// copies and assignment that share the record, release on destruction, the
// record itself (const or not, as the contract declares data()) and equality
// of records. Expand inside namespace KAVRA, in the handle's source file.
#define KAVRA_SHARED_HANDLE_MEMBERS(Handle, Record, dataQualifier)                                 \
    Handle::Handle()                                                                               \
        : d(new Record)                                                                            \
    { }                                                                                            \
    Handle::Handle(Record *record, bool adopt)                                                     \
        : d(adopt ? record : SharedRecord::acquire(record))                                        \
    { }                                                                                            \
    Handle::Handle(const Handle &other)                                                            \
        : d(SharedRecord::acquire(other.d))                                                        \
    { }                                                                                            \
    Handle &Handle::operator=(const Handle &other)                                                 \
    {                                                                                              \
        SharedRecord::assign(d, other.d);                                                          \
        return *this;                                                                              \
    }                                                                                              \
    Handle::~Handle()                                                                              \
    {                                                                                              \
        SharedRecord::release(d);                                                                  \
    }                                                                                              \
    Record *Handle::data() dataQualifier                                                           \
    {                                                                                              \
        return d;                                                                                  \
    }                                                                                              \
    bool Handle::operator==(const Handle &other) const                                             \
    {                                                                                              \
        return d == other.d;                                                                       \
    }

#endif
