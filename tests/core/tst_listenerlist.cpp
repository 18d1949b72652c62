#include "core/ListenerList.h"

#include "RecordingListener.h"
#include "UnitTestMain.h"

using namespace KAVRA;
using KAVRA::Test::RecordingListener;

class tst_ListenerList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notifyAllInOrderWithDuplicates();
    void removeTakesEveryOccurrence();
    void changesDuringWalkWaitForNextEvent();
    void removedDuringWalkIsNotCalledLaterInIt_data();
    void removedDuringWalkIsNotCalledLaterInIt();
    void nullIsRefused();
    void endedOwnerStopsTheWalk();
    void ownerGivenBackFinishesTheWalk_data();
    void ownerGivenBackFinishesTheWalk();
    void untilFalse();
    void lastAnswer();
    void firstTrue_data();
    void firstTrue();
    void firstAnswer();
    void firstAccepted_data();
    void firstAccepted();
    void ownerIsBusyDuringAWalk();
};

void tst_ListenerList::notifyAllInOrderWithDuplicates()
{
    std::vector<std::string> journal;
    RecordingListener a("a", &journal), b("b", &journal);
    ListenerList<IKavraBrowserListener> list;
    list.add(&a);
    list.add(&b);
    list.add(&a);
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QCOMPARE(journal,
        (std::vector<std::string> {
            "a:OnLoadStarted()", "b:OnLoadStarted()", "a:OnLoadStarted()" }));
}

void tst_ListenerList::removeTakesEveryOccurrence()
{
    RecordingListener a, never;
    ListenerList<IKavraBrowserListener> list;
    list.add(&a);
    list.add(&a);
    list.remove(&never);
    QCOMPARE(list.count(), 2);
    list.remove(&a);
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QCOMPARE(a.count("OnLoadStarted"), 0);
}

void tst_ListenerList::changesDuringWalkWaitForNextEvent()
{
    std::vector<std::string> journal;
    RecordingListener a("a", &journal), b("b", &journal), late("late", &journal);
    ListenerList<IKavraBrowserListener> list;
    list.add(&a);
    list.add(&b);
    // a removes itself and adds another listener from inside its callback.
    a.onCall = [&](const std::string &) {
        list.remove(&a);
        list.add(&late);
    };
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadFinished(true); });
    QCOMPARE(journal, (std::vector<std::string> { "a:OnLoadFinished(1)", "b:OnLoadFinished(1)" }));
    journal.clear();
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadFinished(false); });
    QCOMPARE(
        journal, (std::vector<std::string> { "b:OnLoadFinished(0)", "late:OnLoadFinished(0)" }));
}

void tst_ListenerList::removedDuringWalkIsNotCalledLaterInIt_data()
{
    // Each way of combining answers walks on its own.
    QTest::addColumn<QString>("walk");
    for (const char *walk :
        { "notifyAll", "untilFalse", "lastAnswer", "firstTrue", "firstAccepted" })
        QTest::newRow(walk) << QString::fromLatin1(walk);
}

void tst_ListenerList::removedDuringWalkIsNotCalledLaterInIt()
{
    QFETCH(QString, walk);
    std::vector<std::string> journal;
    RecordingListener a("a", &journal), b("b", &journal), c("c", &journal);
    ListenerList<IKavraBrowserListener> list;
    list.add(&a);
    list.add(&b);
    list.add(&c);
    list.add(&b);
    // a takes b out, both of its places, before the walk reaches them.
    a.onCall = [&](const std::string &) { list.remove(&b); };
    if (walk == QLatin1String("notifyAll"))
        list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    else if (walk == QLatin1String("untilFalse"))
        list.untilFalse([](IKavraBrowserListener *l) { return l->OnDownloadRequested(); });
    else if (walk == QLatin1String("lastAnswer"))
        list.lastAnswer([](IKavraBrowserListener *l) { return l->OnScriptCommand("x"); });
    else if (walk == QLatin1String("firstTrue"))
        list.firstTrue([](IKavraBrowserListener *l) { return l->OnJavaScriptConfirm("x"); });
    else {
        std::string answer;
        list.firstAccepted([](IKavraBrowserListener *l,
                               bool &accept) { return l->OnJavaScriptPrompt("x", "d", accept); },
            answer);
    }
    QCOMPARE(journal.size(), size_t(2));
    QCOMPARE(journal.at(0).substr(0, 2), std::string("a:"));
    QCOMPARE(journal.at(1).substr(0, 2), std::string("c:"));
    // The holes are gone once the walk is over.
    QCOMPARE(list.count(), 2);
    QVERIFY(!list.reaches(&b));
}

void tst_ListenerList::nullIsRefused()
{
    RecordingListener a;
    ListenerList<IKavraBrowserListener> list;
    QVERIFY(!list.add(nullptr));
    QVERIFY(list.add(&a));
    QCOMPARE(list.count(), 1);
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QCOMPARE(a.count("OnLoadStarted"), 1);
}

void tst_ListenerList::endedOwnerStopsTheWalk()
{
    Lifecycle owner;
    RecordingListener a, b;
    ListenerList<IKavraBrowserListener> list(&owner);
    list.add(&a);
    list.add(&b);
    a.onCall = [&](const std::string &) { owner.end(); };
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QCOMPARE(a.count("OnLoadStarted"), 1);
    QCOMPARE(b.count("OnLoadStarted"), 0);
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QCOMPARE(a.count("OnLoadStarted"), 1);
}

void tst_ListenerList::ownerGivenBackFinishesTheWalk_data()
{
    QTest::addColumn<QString>("walk");
    for (const char *walk :
        { "notifyAll", "untilFalse", "lastAnswer", "firstAnswer", "firstTrue", "firstAccepted" })
        QTest::newRow(walk) << QString::fromLatin1(walk);
}

void tst_ListenerList::ownerGivenBackFinishesTheWalk()
{
    QFETCH(QString, walk);
    std::vector<std::string> journal;
    Lifecycle owner;
    RecordingListener a("a", &journal), b("b", &journal);
    ListenerList<IKavraBrowserListener> list(&owner);
    list.add(&a);
    list.add(&b);
    // Answers that let the walk go on past a, and that end it at b.
    a.downloadAnswer = true;
    a.scriptAnswer = "from a";
    a.chooseFileAnswer = "a.txt";
    b.scriptAnswer = "from b";
    b.confirmAnswer = true;
    b.promptAnswer = "from b";
    b.promptAccepts = true;

    // Nothing new starts once the owner is given back: a walk begun from
    // inside the walk in progress reaches nobody.
    const auto nestedWalk
        = [&] { list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); }); };
    bool lastRan = false;
    bool lastRanDuringB = false;
    a.onCall = [&](const std::string &name) {
        if (name != "OnLoadStarted")
            owner.leave([&] { lastRan = true; });
    };
    b.onCall = [&](const std::string &name) {
        if (name == "OnLoadStarted")
            return;
        lastRanDuringB = lastRan;
        nestedWalk();
    };

    std::string answer = "none";
    bool answered = false;
    if (walk == QLatin1String("notifyAll")) {
        list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadFinished(true); });
    } else if (walk == QLatin1String("untilFalse")) {
        list.untilFalse([](IKavraBrowserListener *l) { return l->OnDownloadRequested(); });
    } else if (walk == QLatin1String("lastAnswer")) {
        answer = list.lastAnswer([](IKavraBrowserListener *l) { return l->OnScriptCommand("x"); });
    } else if (walk == QLatin1String("firstAnswer")) {
        answered = list.firstAnswer(
            [](IKavraBrowserListener *l) { return l->OnChooseFile("old"); }, answer);
    } else if (walk == QLatin1String("firstTrue")) {
        answered
            = list.firstTrue([](IKavraBrowserListener *l) { return l->OnJavaScriptConfirm("x"); });
    } else {
        answered = list.firstAccepted(
            [](IKavraBrowserListener *l, bool &accept) {
                return l->OnJavaScriptPrompt("x", "d", accept);
            },
            answer);
    }

    QVERIFY(lastRan);
    QVERIFY2(!lastRanDuringB, "the owner ended before the walk in progress was over");
    QVERIFY(owner.leaving());
    if (walk == QLatin1String("firstAnswer")) {
        // The first answer ends the walk, whoever gave it: a's counts.
        QCOMPARE(journal.size(), size_t(1));
        QVERIFY(answered);
        QCOMPARE(answer, std::string("a.txt"));
    } else {
        QCOMPARE(journal.size(), size_t(2));
        QCOMPARE(journal.at(0).substr(0, 2), std::string("a:"));
        QCOMPARE(journal.at(1).substr(0, 2), std::string("b:"));
        if (walk == QLatin1String("lastAnswer"))
            QCOMPARE(answer, std::string("from b"));
        if (walk == QLatin1String("firstTrue"))
            QVERIFY(answered);
        if (walk == QLatin1String("firstAccepted")) {
            QVERIFY(answered);
            QCOMPARE(answer, std::string("from b"));
        }
    }
    // And nothing after it.
    journal.clear();
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadFinished(true); });
    QVERIFY(journal.empty());
}

void tst_ListenerList::untilFalse()
{
    RecordingListener a, b, c;
    b.downloadAnswer = false;
    ListenerList<IKavraBrowserListener> list;
    for (RecordingListener *l : { &a, &b, &c })
        list.add(l);
    list.untilFalse([](IKavraBrowserListener *l) { return l->OnDownloadRequested(); });
    QCOMPARE(a.count("OnDownloadRequested"), 1);
    QCOMPARE(b.count("OnDownloadRequested"), 1);
    QCOMPARE(c.count("OnDownloadRequested"), 0);
}

void tst_ListenerList::lastAnswer()
{
    ListenerList<IKavraBrowserListener> list;
    auto call = [](IKavraBrowserListener *l) { return l->OnScriptCommand("cmd"); };
    QCOMPARE(list.lastAnswer(call), std::string());
    RecordingListener a, b;
    a.scriptAnswer = "a";
    b.scriptAnswer = "b";
    list.add(&a);
    list.add(&b);
    QCOMPARE(list.lastAnswer(call), std::string("b"));
    QCOMPARE(a.count("OnScriptCommand"), 1);
}

void tst_ListenerList::firstTrue_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("asked");
    QTest::newRow("no listeners") << QList<bool>() << false << 0;
    QTest::newRow("all false") << QList<bool> { false, false } << false << 2;
    QTest::newRow("false true true stops at second")
        << QList<bool> { false, true, true } << true << 2;
    QTest::newRow("first true") << QList<bool> { true, false } << true << 1;
}

void tst_ListenerList::firstTrue()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, result);
    QFETCH(int, asked);
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    ListenerList<IKavraBrowserListener> list;
    for (bool answer : answers) {
        listeners.emplace_back(new RecordingListener);
        listeners.back()->confirmAnswer = answer;
        list.add(listeners.back().get());
    }
    QCOMPARE(list.firstTrue([](IKavraBrowserListener *l) { return l->OnJavaScriptConfirm("?"); }),
        result);
    int calls = 0;
    for (const auto &l : listeners)
        calls += l->count("OnJavaScriptConfirm");
    QCOMPARE(calls, asked);
}

void tst_ListenerList::firstAnswer()
{
    ListenerList<IKavraBrowserListener> list;
    std::string answer = "untouched";
    auto call = [](IKavraBrowserListener *l) { return l->OnChooseFile("old"); };
    QVERIFY(!list.firstAnswer(call, answer));
    QCOMPARE(answer, std::string("untouched"));
    // An empty answer is still an answer: the second listener is not asked.
    RecordingListener a, b;
    b.chooseFileAnswer = "b.txt";
    list.add(&a);
    list.add(&b);
    QVERIFY(list.firstAnswer(call, answer));
    QCOMPARE(answer, std::string());
    QCOMPARE(b.count("OnChooseFile"), 0);
}

void tst_ListenerList::firstAccepted_data()
{
    QTest::addColumn<QList<bool>>("accepts");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("answer");
    QTest::newRow("no listeners") << QList<bool>() << QStringList() << false << "default";
    QTest::newRow("text without accepting is ignored")
        << QList<bool> { false, true } << QStringList { "first", "" } << true << "";
    QTest::newRow("nobody accepts")
        << QList<bool> { false, false } << QStringList { "x", "y" } << false << "default";
    QTest::newRow("first accepts")
        << QList<bool> { true, true } << QStringList { "one", "two" } << true << "one";
}

void tst_ListenerList::firstAccepted()
{
    QFETCH(QList<bool>, accepts);
    QFETCH(QStringList, texts);
    QFETCH(bool, accepted);
    QFETCH(QString, answer);
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    ListenerList<IKavraBrowserListener> list;
    for (int i = 0; i < accepts.size(); ++i) {
        listeners.emplace_back(new RecordingListener);
        listeners.back()->promptAccepts = accepts[i];
        listeners.back()->promptAnswer = texts[i].toStdString();
        list.add(listeners.back().get());
    }
    std::string result = "default";
    QCOMPARE(
        list.firstAccepted([](IKavraBrowserListener *l,
                               bool &accept) { return l->OnJavaScriptPrompt("m", "d", accept); },
            result),
        accepted);
    QCOMPARE(QString::fromStdString(result), answer);
    // The flag each listener saw on entry was false, whatever the previous one did.
    for (const auto &l : listeners) {
        for (const std::string &call : l->calls)
            QVERIFY2(call == "OnJavaScriptPrompt(m,d,0)", call.c_str());
    }
}

void tst_ListenerList::ownerIsBusyDuringAWalk()
{
    Lifecycle owner;
    RecordingListener a;
    ListenerList<IKavraBrowserListener> list(&owner);
    list.add(&a);
    bool busy = false;
    bool inCallback = false;
    a.onCall = [&](const std::string &) {
        busy = owner.busy();
        inCallback = Lifecycle::inCallback();
    };
    list.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
    QVERIFY(busy);
    QVERIFY(inCallback);
    QVERIFY(!owner.busy());
    QVERIFY(!Lifecycle::inCallback());
}

KAVRA_UNIT_TEST_MAIN(tst_ListenerList)
#include "tst_listenerlist.moc"
