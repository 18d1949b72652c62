#ifndef KAVRA_KAVRAJAVASCRIPTOBJECT_H
#define KAVRA_KAVRAJAVASCRIPTOBJECT_H

#include <QObject>
#include <QString>

// What page scripts see as window.kavra: commands for the host, no answers.
// exec forwards through a signal connected directly, so the listeners run
// within the script's call. Outside the library's namespace because pages see
// its class name when they turn the object into text.
class KavraJavaScriptObject : public QObject
{
    Q_OBJECT

public:
    explicit KavraJavaScriptObject(QObject *parent = nullptr);

    bool event(QEvent *event) override;

Q_SIGNALS:
    void executeInKavra(QString script);

public Q_SLOTS:
    void exec(QString script);
};

#endif
