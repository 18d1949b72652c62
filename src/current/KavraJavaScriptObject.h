#ifndef KAVRA_KAVRAJAVASCRIPTOBJECT_H
#define KAVRA_KAVRAJAVASCRIPTOBJECT_H

#include <QObject>
#include <QString>

// What page scripts see as window.kavra. Its slots are callable from script;
// each forwards to the browser through a signal connected directly, so the
// listeners answer within the script's call. It stays outside the library's
// namespace because pages see its class name ("KavraJavaScriptObject(...)"
// when they turn the object into text).
class KavraJavaScriptObject : public QObject
{
    Q_OBJECT

public:
    explicit KavraJavaScriptObject(QObject *parent = nullptr);

    bool event(QEvent *event) override;

Q_SIGNALS:
    void executeInKavra(QString script);
    QString executeMediaAction(QString script);

public Q_SLOTS:
    void exec(QString script);
    QString exec2(QString script);
};

#endif
