#include "core/network/CookieTree.h"

#include <QDataStream>

#include <algorithm>

namespace {

// A domain name has at most 127 labels; a file nested deeper than this is
// not one we wrote, and reading it on would only exhaust the stack.
const int MaximumFileDepth = 1024;

} // namespace

uint qHash(const CookieTree::Identity &identity, uint seed)
{
    seed = qHash(identity.name, seed);
    seed = qHash(identity.domain, seed);
    return qHash(identity.path, seed);
}

CookieTree::CookieTree() = default;

CookieTree::~CookieTree() = default;

QStringList CookieTree::hostLabels(const QString &text)
{
    QStringList labels = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    while (!labels.isEmpty() && labels.last().isEmpty())
        labels.removeLast();
    while (!labels.isEmpty() && labels.first().isEmpty())
        labels.removeFirst();
    return labels;
}

CookieTree::Identity CookieTree::identityOf(const QNetworkCookie &cookie)
{
    return Identity { cookie.name(), cookie.domain(), cookie.path() };
}

QList<QNetworkCookie> CookieTree::cookies() const
{
    QList<QNetworkCookie> result;
    result.reserve(int(m_entries.size()));
    for (const Entry &entry : m_entries)
        result.append(entry.cookie);
    return result;
}

void CookieTree::listEntries(std::vector<Entry *> &into)
{
    for (Entry &entry : m_entries)
        into.push_back(&entry);
}

const CookieTree *CookieTree::find(const QStringList &key) const
{
    const CookieTree *node = this;
    for (int i = key.size() - 1; i >= 0 && node; --i) {
        const QString &label = key.at(i);
        const auto position
            = std::lower_bound(node->m_labels.cbegin(), node->m_labels.cend(), label);
        if (position == node->m_labels.cend() || *position != label)
            return nullptr;
        node = node->child(int(position - node->m_labels.cbegin()));
    }
    return node;
}

CookieTree *CookieTree::find(const QStringList &key)
{
    return const_cast<CookieTree *>(static_cast<const CookieTree *>(this)->find(key));
}

CookieTree *CookieTree::childFor(const QString &label)
{
    const auto position = std::lower_bound(m_labels.begin(), m_labels.end(), label);
    const int index = int(position - m_labels.begin());
    if (position == m_labels.end() || *position != label) {
        m_labels.insert(index, label);
        auto child = std::make_unique<CookieTree>();
        child->m_parent = this;
        child->m_label = label;
        m_children.insert(m_children.begin() + index, std::move(child));
    }
    return m_children[size_t(index)].get();
}

CookieTree *CookieTree::findOrCreate(const QStringList &key)
{
    CookieTree *node = this;
    for (int i = key.size() - 1; i >= 0; --i)
        node = node->childFor(key.at(i));
    return node;
}

CookieTree::Entry *CookieTree::append(const QNetworkCookie &cookie)
{
    const Entries::iterator position = m_entries.emplace(m_entries.end(), cookie, this);
    m_index[identityOf(cookie)].append(position);
    return &*position;
}

CookieTree::Entry *CookieTree::insert(const QStringList &key, const QNetworkCookie &cookie)
{
    return findOrCreate(key)->append(cookie);
}

CookieTree::Entry *CookieTree::findSame(const QNetworkCookie &cookie)
{
    const auto bucket = m_index.constFind(identityOf(cookie));
    return bucket == m_index.constEnd() ? nullptr : &*bucket->first();
}

void CookieTree::eraseHere(const Entry *entry)
{
    const auto bucket = m_index.find(identityOf(entry->cookie));
    if (bucket == m_index.end())
        return;
    QVector<Entries::iterator> &positions = *bucket;
    for (int i = 0; i < positions.size(); ++i) {
        if (&*positions.at(i) != entry)
            continue;
        m_entries.erase(positions.at(i));
        if (positions.size() == 1)
            m_index.erase(bucket);
        else
            positions.remove(i);
        return;
    }
}

void CookieTree::removeChild(const CookieTree *child)
{
    auto position = std::lower_bound(m_labels.cbegin(), m_labels.cend(), child->m_label);
    int index = int(position - m_labels.cbegin());
    if (index >= int(m_children.size()) || m_children[size_t(index)].get() != child) {
        // Labels out of order, as only a damaged file leaves them.
        const auto found = std::find_if(m_children.cbegin(), m_children.cend(),
            [child](const std::unique_ptr<CookieTree> &node) { return node.get() == child; });
        index = int(found - m_children.cbegin());
    }
    m_labels.removeAt(index);
    m_children.erase(m_children.begin() + index);
}

bool CookieTree::remove(const QStringList &key, const QNetworkCookie &cookie)
{
    CookieTree *node = find(key);
    if (!node)
        return false;
    const auto bucket = node->m_index.constFind(identityOf(cookie));
    if (bucket == node->m_index.constEnd())
        return false;
    for (const Entries::iterator &position : *bucket) {
        if (position->cookie == cookie) {
            erase(&*position);
            return true;
        }
    }
    return false;
}

void CookieTree::erase(const Entry *entry)
{
    CookieTree *node = entry->m_node;
    node->eraseHere(entry);
    while (node != this && node->m_parent && node->m_entries.empty() && node->m_children.empty()) {
        CookieTree *parent = node->m_parent;
        parent->removeChild(node);
        node = parent;
    }
}

void CookieTree::clear()
{
    m_index.clear();
    m_entries.clear();
    m_labels.clear();
    m_children.clear();
}

void CookieTree::forEachEntry(
    const std::function<void(const QStringList &key, Entry &entry)> &visit)
{
    forEachEntry(QStringList(), visit);
}

void CookieTree::forEachEntry(
    const QStringList &key, const std::function<void(const QStringList &key, Entry &entry)> &visit)
{
    for (Entry &entry : m_entries)
        visit(key, entry);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->forEachEntry(QStringList(m_labels.at(int(i))) + key, visit);
}

void CookieTree::collect(QList<QNetworkCookie> &result) const
{
    for (const Entry &entry : m_entries)
        result.append(entry.cookie);
    for (const std::unique_ptr<CookieTree> &child : m_children)
        child->collect(result);
}

void CookieTree::write(QDataStream &stream) const
{
    stream << quint32(m_entries.size());
    for (const Entry &entry : m_entries)
        stream << entry.cookie.toRawForm(QNetworkCookie::Full);
    stream << quint32(m_labels.size());
    for (const QString &label : m_labels)
        stream << label;
    stream << quint32(m_children.size());
    for (const std::unique_ptr<CookieTree> &child : m_children)
        child->write(stream);
}

void CookieTree::read(QDataStream &stream)
{
    clear();
    readNode(stream, 0);
}

bool CookieTree::readNode(QDataStream &stream, int depth)
{
    const bool complete = [&] {
        quint32 count = 0;
        stream >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QByteArray raw;
            stream >> raw;
            if (stream.status() != QDataStream::Ok)
                return false;
            const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(raw);
            append(parsed.isEmpty() ? QNetworkCookie() : parsed.first());
            if (stream.atEnd())
                return false;
        }

        count = 0;
        stream >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QString label;
            stream >> label;
            if (stream.status() != QDataStream::Ok)
                return false;
            m_labels.append(label);
            if (stream.atEnd())
                return false;
        }

        count = 0;
        stream >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            if (depth >= MaximumFileDepth)
                return false;
            m_children.push_back(std::make_unique<CookieTree>());
            if (!m_children.back()->readNode(stream, depth + 1) || stream.atEnd())
                return false;
        }
        return stream.status() == QDataStream::Ok;
    }();

    // A label without its node, or a node without its label, cannot be
    // reached or named; keep only the pairs.
    const int pairs = std::min(m_labels.size(), int(m_children.size()));
    m_labels.erase(m_labels.begin() + pairs, m_labels.end());
    m_children.resize(size_t(pairs));
    for (int i = 0; i < pairs; ++i) {
        m_children[size_t(i)]->m_parent = this;
        m_children[size_t(i)]->m_label = m_labels.at(i);
    }
    return complete;
}
