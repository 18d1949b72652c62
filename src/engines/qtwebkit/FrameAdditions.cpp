#include "engines/qtwebkit/FrameAdditions.h"

#include <QWebFrame>

namespace KAVRA {

FrameAdditions::FrameAdditions(QWebFrame *frame)
    : QObject(frame)
{ }

FrameAdditions *FrameAdditions::of(QWebFrame *frame)
{
    if (!frame)
        return nullptr;
    if (FrameAdditions *existing
        = frame->findChild<FrameAdditions *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FrameAdditions(frame);
}

QWebFrame *FrameAdditions::frame() const
{
    return static_cast<QWebFrame *>(parent());
}

} // namespace KAVRA
