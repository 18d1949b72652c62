#ifndef KAVRA_COOKIEFILESYNC_H
#define KAVRA_COOKIEFILESYNC_H

#include "core/network/CookieTree.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkCookie>

#include <limits>

class QDateTime;

// What one writer of a cookie file knows of the file between its visits:
// the cookies the file held when this writer last read or wrote it, and
// when this writer itself set or deleted a cookie since. Other processes,
// and other jars of this one, write the same file in between, so a save
// writes the file as it is now with this writer's changes applied, not this
// writer's store as it is.
//
// The file records no times. A change read from the file counts as made
// when the file was last written (its modification time): a cookie both
// sides changed goes to this writer only when its change came later.
// Changes this writer did not make itself (a cookie that expired, or that
// the store's limits evicted) lose to any change in the file.
class CookieFileSync
{
public:
    // The file held these cookies when it was read just now. Changes noted
    // since the last write stay: the file does not have them yet.
    void sawFile(const QList<QNetworkCookie> &file);
    // The file holds these cookies, and so does the store: nothing is
    // waiting to be written.
    void matchedFile(const QList<QNetworkCookie> &file);

    // This writer set the cookie, or deleted it, at atMs (milliseconds since
    // the epoch). Its identity is what counts, not its value.
    void noteChange(const QNetworkCookie &cookie, qint64 atMs);
    // This writer deleted every cookie at atMs.
    void noteClear(qint64 atMs);

    // The cookies the file should hold now: onDisk, written at
    // diskWrittenAtMs, with this writer's changes since it last saw the file
    // (ours against what the file held then), newer change winning where
    // both sides changed a cookie, expired cookies left out. Ours come first,
    // in their order, then the file's, in its.
    QList<QNetworkCookie> merge(const QList<QNetworkCookie> &ours,
        const QList<QNetworkCookie> &onDisk, qint64 diskWrittenAtMs, const QDateTime &now) const;

private:
    static constexpr qint64 Never = std::numeric_limits<qint64>::min();

    // Raw forms, as the file stores them: what compares two versions.
    QHash<CookieTree::Identity, QByteArray> m_seen;
    QHash<CookieTree::Identity, qint64> m_changedAt;
    qint64 m_clearedAt = Never;
};

#endif
