#ifndef KAVRA_WPEEXTENSION_H
#define KAVRA_WPEEXTENSION_H

struct _WebKitWebContext;

namespace KAVRA {

// Makes the web processes of context load the library's extension, which
// reaches the engine's channel (WpeChannel): call it on every
// WebKitWebContext the engine's views use, before its first web process
// starts. The extension lives in a folder of its own beside the engine's
// module, in the build tree as where it is installed.
void installExtension(_WebKitWebContext *context);

} // namespace KAVRA

#endif
