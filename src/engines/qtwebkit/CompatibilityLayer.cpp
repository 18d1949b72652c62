#include "engines/qtwebkit/CompatibilityLayer.h"

#include <QFile>
#include <QString>
#include <QWebFrame>

namespace KAVRA {

namespace {

// Read once per process: every document start evaluates the same text.
const QString &bundle()
{
    static const QString text = [] {
        QByteArray scripts;
        for (const char *name : { ":/kavra/compatibility.js", ":/kavra/text-encoding.js" }) {
            QFile file { QString::fromLatin1(name) };
            if (!file.open(QIODevice::ReadOnly))
                qFatal("kavra: %s is not in the library", name);
            scripts += file.readAll() + ";\n";
        }
        return QString::fromUtf8(scripts);
    }();
    return text;
}

} // namespace

void CompatibilityLayer::install(QWebFrame *frame)
{
    frame->evaluateJavaScript(bundle());
}

} // namespace KAVRA
