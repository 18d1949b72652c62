#include "WpeExtension.h"

#include "WpeChannel.h"

#include <QByteArray>
#include <QFileInfo>

#include <wpe/webkit.h>

#include <dlfcn.h>

namespace KAVRA {

namespace {

// Beside the module, whichever file the library opened it from.
QByteArray extensionDirectory()
{
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&installExtension), &info) || !info.dli_fname)
        return QByteArray();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath().toLocal8Bit()
        + "/kavra-wpe-extension";
}

} // namespace

void installExtension(WebKitWebContext *context)
{
    WpeChannel *channel = WpeChannel::current();
    const QByteArray directory = extensionDirectory();
    if (!channel || channel->path().isEmpty() || directory.isEmpty()) {
        qWarning("KAVRA: WPE pages run without the library's extension: no script bridge, "
                 "script evaluation or request announcements");
        return;
    }
    if (!QFileInfo(QFile::decodeName(directory)).isDir())
        qWarning("KAVRA: WPE's web process extension is missing from %s", directory.constData());
    // A sandboxed web process sees only what is mounted for it: the
    // channel's socket too.
    if (webkit_web_context_get_sandbox_enabled(context)) {
        const QByteArray socketDirectory
            = QFileInfo(QFile::decodeName(channel->path())).absolutePath().toLocal8Bit();
        webkit_web_context_add_path_to_sandbox(context, socketDirectory.constData(), FALSE);
    }
    webkit_web_context_set_web_extensions_directory(context, directory.constData());
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new_bytestring(channel->path().constData()));
}

} // namespace KAVRA
