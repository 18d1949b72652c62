#include "core/network/ResponseHeaderLimit.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QMetaMethod>
#include <QNetworkReply>
#include <QPair>
#include <private/qobject_p.h>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The slot of Qt's HTTP reply that the HTTP thread hands the parsed header
// lines to; its first argument is the list, in the order the lines came.
const char MetaDataSlot[] = "replyDownloadMetaData";

bool withinLimit(const HeaderList &headers)
{
    if (headers.size() > ResponseHeaderLimit::MaxLines)
        return false;
    qint64 bytes = 0;
    for (const auto &header : headers)
        bytes += header.first.size() + header.second.size();
    return bytes <= ResponseHeaderLimit::MaxBytes;
}

} // namespace

ResponseHeaderLimit::ResponseHeaderLimit(QNetworkReply *reply)
    : QObject(reply)
{
    reply->installEventFilter(this);
}

ResponseHeaderLimit *ResponseHeaderLimit::watch(QNetworkReply *reply)
{
    return reply->isRunning() ? new ResponseHeaderLimit(reply) : nullptr;
}

bool ResponseHeaderLimit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MetaCall)
        return false;
    // Only Qt's own queued slot calls are of interest; a functor's call has
    // no method index and never names the slot.
    auto *call = dynamic_cast<QMetaCallEvent *>(event);
    if (!call)
        return false;
    const QMetaMethod method = watched->metaObject()->method(call->id());
    if (method.name() != MetaDataSlot)
        return false;
    // One header block per reply: the reply is not watched any further.
    watched->removeEventFilter(this);
    if (method.parameterCount() < 1 || method.parameterType(0) != qMetaTypeId<HeaderList>()
        || !call->args()[1])
        return false;
    if (withinLimit(*static_cast<const HeaderList *>(call->args()[1])))
        return false;
    auto *reply = qobject_cast<QNetworkReply *>(watched);
    if (!reply)
        return false;
    // Aborted here, with the headers dropped: a call left for later would
    // come after the body's and the end's calls already queued.
    reply->abort();
    Q_EMIT refused();
    return true;
}
