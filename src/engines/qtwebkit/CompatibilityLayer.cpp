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
        QFile file(QStringLiteral(":/kavra/compatibility.js"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("kavra: the compatibility scripts are not in the library");
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

} // namespace

void CompatibilityLayer::install(QWebFrame *frame)
{
    frame->evaluateJavaScript(bundle());
}

} // namespace KAVRA
