#ifndef KAVRA_PAGEINSPECTOR_H
#define KAVRA_PAGEINSPECTOR_H

#include "core/engine/EngineInspector.h"

class QWebInspector;
class QWebPage;

namespace KAVRA {

// The engine's web inspector on one page, for every contract's inspector
// browser. The page has developer extras on while the inspector lives.
class PageInspector : public EngineInspector
{
public:
    PageInspector(QWebPage *page, bool show);
    ~PageInspector() override;
    PageInspector(const PageInspector &) = delete;
    PageInspector &operator=(const PageInspector &) = delete;

    // Null once closed.
    QWebInspector *inspector() const { return m_inspector; }
    // Destroys the inspector window; safe to repeat.
    void close() override;
    void resize(int width, int height) override;

private:
    QWebInspector *m_inspector;
};

} // namespace KAVRA

#endif
