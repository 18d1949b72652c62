#include "core/network/CookieFileSync.h"

#include <QDateTime>

#include <algorithm>

#include <optional>

namespace {

using Identity = CookieTree::Identity;
// A cookie's version in a store or a file: its raw form, or none when the
// cookie is not there.
using Version = std::optional<QByteArray>;

QByteArray rawFormOf(const QNetworkCookie &cookie)
{
    return cookie.toRawForm(QNetworkCookie::Full);
}

// Only a damaged file or an unchecked insert puts two cookies under one
// identity; the first one stands for them, as it does for lookups.
QHash<Identity, QByteArray> firstVersions(const QList<QNetworkCookie> &cookies)
{
    QHash<Identity, QByteArray> versions;
    versions.reserve(cookies.size());
    for (const QNetworkCookie &cookie : cookies) {
        const Identity identity = CookieTree::identityOf(cookie);
        if (!versions.contains(identity))
            versions.insert(identity, rawFormOf(cookie));
    }
    return versions;
}

Version versionIn(const QHash<Identity, QByteArray> &versions, const Identity &identity)
{
    const auto found = versions.constFind(identity);
    return found == versions.constEnd() ? Version() : Version(*found);
}

bool isExpired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() < now;
}

} // namespace

void CookieFileSync::sawFile(const QList<QNetworkCookie> &file)
{
    m_seen = firstVersions(file);
}

void CookieFileSync::matchedFile(const QList<QNetworkCookie> &file)
{
    sawFile(file);
    m_changedAt.clear();
    m_clearedAt = Never;
}

void CookieFileSync::noteChange(const QNetworkCookie &cookie, qint64 atMs)
{
    m_changedAt.insert(CookieTree::identityOf(cookie), atMs);
}

void CookieFileSync::noteClear(qint64 atMs)
{
    m_changedAt.clear();
    m_clearedAt = atMs;
}

QList<QNetworkCookie> CookieFileSync::merge(const QList<QNetworkCookie> &ours,
    const QList<QNetworkCookie> &onDisk, qint64 diskWrittenAtMs, const QDateTime &now) const
{
    const QHash<Identity, QByteArray> theirs = firstVersions(onDisk);
    QHash<Identity, bool> decided;
    // A cookie the file still holds as this writer last saw it goes as this
    // writer has it (changed, deleted or as it was). One the file holds
    // otherwise was changed by someone else: it stays as the file has it
    // unless this writer changed it later.
    const auto oursWins = [&](const Identity &identity) {
        auto decision = decided.find(identity);
        if (decision == decided.end()) {
            bool wins = versionIn(theirs, identity) == versionIn(m_seen, identity);
            if (!wins) {
                const auto changed = m_changedAt.constFind(identity);
                const qint64 changedAt = changed == m_changedAt.constEnd() ? m_clearedAt : *changed;
                wins = changedAt > diskWrittenAtMs;
            }
            decision = decided.insert(identity, wins);
        }
        return *decision;
    };

    QList<QNetworkCookie> merged;
    merged.reserve(std::max(ours.size(), onDisk.size()));
    for (const QNetworkCookie &cookie : ours) {
        if (oursWins(CookieTree::identityOf(cookie)) && !isExpired(cookie, now))
            merged.append(cookie);
    }
    for (const QNetworkCookie &cookie : onDisk) {
        if (!oursWins(CookieTree::identityOf(cookie)) && !isExpired(cookie, now))
            merged.append(cookie);
    }
    return merged;
}
