#include "CookieTree.h"

#include <QDataStream>

#include <algorithm>

namespace {

// A domain name has at most 127 labels; a file nested deeper than this is
// not one we wrote, and reading it on would only exhaust the stack.
const int MaximumFileDepth = 1024;

} // namespace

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
        m_children.insert(m_children.begin() + index, std::make_unique<CookieTree>());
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

void CookieTree::insert(const QStringList &key, const QNetworkCookie &cookie)
{
    findOrCreate(key)->m_cookies.append(cookie);
}

bool CookieTree::remove(const QStringList &key, const QNetworkCookie &cookie)
{
    // The nodes passed on the way down, with the index of the child taken,
    // so that pruning removes exactly the nodes it emptied.
    std::vector<std::pair<CookieTree *, int>> path;
    CookieTree *node = this;
    for (int i = key.size() - 1; i >= 0; --i) {
        const QString &label = key.at(i);
        const auto position
            = std::lower_bound(node->m_labels.cbegin(), node->m_labels.cend(), label);
        if (position == node->m_labels.cend() || *position != label)
            return false;
        const int index = int(position - node->m_labels.cbegin());
        path.emplace_back(node, index);
        node = node->m_children[size_t(index)].get();
    }
    const int index = node->m_cookies.indexOf(cookie);
    if (index < 0)
        return false;
    node->m_cookies.removeAt(index);
    while (node->m_cookies.isEmpty() && node->m_children.empty() && !path.empty()) {
        CookieTree *parent = path.back().first;
        const int childIndex = path.back().second;
        path.pop_back();
        parent->m_labels.removeAt(childIndex);
        parent->m_children.erase(parent->m_children.begin() + childIndex);
        node = parent;
    }
    return true;
}

void CookieTree::clear()
{
    m_cookies.clear();
    m_labels.clear();
    m_children.clear();
}

void CookieTree::collect(QList<QNetworkCookie> &result) const
{
    result += m_cookies;
    for (const std::unique_ptr<CookieTree> &child : m_children)
        child->collect(result);
}

void CookieTree::write(QDataStream &stream) const
{
    stream << quint32(m_cookies.size());
    for (const QNetworkCookie &cookie : m_cookies)
        stream << cookie.toRawForm(QNetworkCookie::Full);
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
            m_cookies.append(parsed.isEmpty() ? QNetworkCookie() : parsed.first());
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
    return complete;
}
