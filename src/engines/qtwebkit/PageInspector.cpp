#include "engines/qtwebkit/PageInspector.h"

#include <QWebInspector>
#include <QWebPage>
#include <QWebSettings>

namespace KAVRA {

PageInspector::PageInspector(QWebPage *page, bool show)
    : m_inspector(new QWebInspector)
{
    page->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
    m_inspector->setPage(page);
    if (show)
        m_inspector->show();
}

PageInspector::~PageInspector()
{
    close();
}

void PageInspector::close()
{
    if (!m_inspector)
        return;
    if (QWebPage *page = m_inspector->page())
        page->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    delete m_inspector;
    m_inspector = nullptr;
}

void PageInspector::resize(int width, int height)
{
    if (m_inspector)
        m_inspector->resize(width, height);
}

} // namespace KAVRA
