#include "CookieJar.h"

namespace KAVRA {

CookieJar::CookieJar(const QString &path, QObject *parent)
    : NetworkCookieJar(parent)
    , m_path(path)
{
    load();
}

CookieJar::~CookieJar() = default;

void CookieJar::load() { }

void CookieJar::save() { }

void CookieJar::clear()
{
    setAllCookies({});
}

} // namespace KAVRA
