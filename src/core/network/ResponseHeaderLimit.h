#ifndef KAVRA_RESPONSEHEADERLIMIT_H
#define KAVRA_RESPONSEHEADERLIMIT_H

#include <QObject>

class QNetworkReply;

// Refuses a response whose header block is larger than the library takes.
// Qt 5.15 merges every repeated header line into the previous ones and, for
// Set-Cookie, parses the whole merged list again at each line, on the
// reply's thread before the reply's first signal: 6,000 lines held that
// thread 8.4 s, 100,000 lines more than 4 minutes. Qt offers no limit of its
// own, and metaDataChanged comes after that work; the headers reach the
// reply's thread as one queued call, which this filter reads before Qt does.
class ResponseHeaderLimit : public QObject
{
    Q_OBJECT

public:
    // Header lines (fields) and the bytes of their names and values: the
    // byte limit is Chromium's; 300 lines cost the thread about 50 ms.
    static const int MaxLines = 300;
    static const int MaxBytes = 262144;

    // Watches the reply until its headers arrive, through a limit the reply
    // owns. A reply Qt has already finished (a synchronous request of a
    // scheme the library leaves to Qt) has nothing left to watch (nullptr).
    static ResponseHeaderLimit *watch(QNetworkReply *reply);

Q_SIGNALS:
    // The reply's headers were over the limit: the reply was aborted
    // (OperationCanceledError) before Qt read them.
    void refused();

protected:
    explicit ResponseHeaderLimit(QNetworkReply *reply);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
