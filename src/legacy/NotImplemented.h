#ifndef KAVRA_NOTIMPLEMENTED_H
#define KAVRA_NOTIMPLEMENTED_H

namespace KAVRA {

// The line an operation this library never finished writes to Qt's debug
// channel: the source it came from, the line, the function and
// " not implemented!". Hosts of this contract look for these lines in their
// logs, so their items and spacing stay as they were.
void notImplemented(const char *sourcePath, int line, const char *function);

} // namespace KAVRA

#endif
