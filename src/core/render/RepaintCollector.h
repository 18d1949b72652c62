#ifndef KAVRA_REPAINTCOLLECTOR_H
#define KAVRA_REPAINTCOLLECTOR_H

#include <QObject>
#include <QRect>

namespace KAVRA {

// Unites the page's repaint requests into one bounding rectangle until the
// renderer takes it, so the changes of one event pass (or one throttle period)
// cost a single render, however far apart they lie.
class RepaintCollector : public QObject
{
    Q_OBJECT

public:
    explicit RepaintCollector(QObject *parent = nullptr);
    ~RepaintCollector() override;

    // Null when nothing is pending.
    QRect rect() const { return m_rect; }

Q_SIGNALS:
    // The collected rectangle grew; a request inside it changes nothing.
    void changed();

public Q_SLOTS:
    // Null and empty rectangles change nothing.
    void addRect(const QRect &rect);
    // Silent: the renderer clears the collector as it takes the rectangle.
    // The renderer calls it directly; it is a slot for the meta-object table
    // (tests/legacy/tst_legacy_metaobjects.cpp).
    void clear();

private:
    QRect m_rect;
};

} // namespace KAVRA

#endif
