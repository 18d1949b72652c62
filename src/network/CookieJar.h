#ifndef KAVRA_COOKIEJAR_H
#define KAVRA_COOKIEJAR_H

#include "NetworkCookieJar.h"

namespace KAVRA {

class CookieJar : public NetworkCookieJar
{
    Q_OBJECT

public:
    CookieJar(const QString &path, QObject *parent = nullptr);
    ~CookieJar() override;

    QString path() const { return m_path; }

Q_SIGNALS:
    void changed();

public Q_SLOTS:
    void load();
    void save();
    void clear();

private:
    QString m_path;
};

} // namespace KAVRA

#endif
