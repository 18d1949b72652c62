#include "legacy/NotImplemented.h"

#include <QDebug>

namespace KAVRA {

void notImplemented(const char *sourcePath, int line, const char *function)
{
    qDebug() << sourcePath << " " << line << " " << function << " not implemented!";
}

} // namespace KAVRA
