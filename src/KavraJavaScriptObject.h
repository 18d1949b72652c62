#ifndef KAVRA_KAVRAJAVASCRIPTOBJECT_H
#define KAVRA_KAVRAJAVASCRIPTOBJECT_H

#include <QObject>
#include <QString>

namespace KAVRA {

// What page scripts see as window.kavra. Its slots are callable from script;
// each forwards to the browser through a signal connected directly, so the
// listeners answer within the script's call.
class KavraJavaScriptObject : public QObject
{
    Q_OBJECT

public:
    explicit KavraJavaScriptObject(QObject *parent = nullptr);

Q_SIGNALS:
    void executeInKavra(QString script);
    QString executeMediaAction(QString script);

public Q_SLOTS:
    void exec(QString script);
    QString exec2(QString script);
};

} // namespace KAVRA

#endif
