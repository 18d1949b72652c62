// The engine a host chooses, as the host meets it: a name the library cannot
// take, or an engine it does not have, is told with a warning and pages load
// and paint on the default engine; a choice after Initialize, or by a manager
// initialised later, changes nothing. The process's engine is chosen once,
// by its first Initialize, so each choice made there runs in a process of its
// own: this program started again with --engine-session.
#include "HostHarness.h"
#include "MessageCapture.h"

#include <Kavra.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const char SessionFlag[] = "--engine-session";
// A row's environment variable that is not set.
const QByteArray Unset;

// The library's warnings, those of Qt's own left out.
QStringList libraryWarnings(const MessageCapture &capture)
{
    return capture.lines(QtWarningMsg).filter(QRegularExpression("^KAVRA"));
}

// A browser of the manager loads solid.html and shows it.
bool paints(HostSession &session)
{
    IKavraBrowser *browser = session.createBrowser(320, 240);
    if (!browser)
        return false;
    browser->LoadURL(dataUrl("solid.html").c_str());
    return session.runUntil([&] { return pixelIs(browser, 160, 120, SolidBgra); });
}

// The process started with --engine-session [NAME]: SetEngine(NAME) when a
// name is given (empty too), never called when none is, then Initialize and
// a page painted. Prints "warning: " and each of the library's warnings,
// then "painted" or "not painted".
int engineSession(int argc, char **argv)
{
    hostArgc() = 1;
    hostArgv() = argv;
    MessageCapture capture;
    bool painted = false;
    {
        HostSession session([&](BrowserManager &manager) {
            if (argc > 2)
                manager.SetEngine(argv[2]);
        });
        painted = paints(session);
    }
    for (const QString &line : libraryWarnings(capture))
        std::printf("warning: %s\n", qPrintable(line));
    std::printf("%s\n", painted ? "painted" : "not painted");
    return painted ? 0 : 1;
}

QString notLoaded(const char *name)
{
    return QStringLiteral("KAVRA: engine \"%1\" not loaded: no module %2/libkavra-engine-%1.so; "
                          "using \"qtwebkit\"")
        .arg(QLatin1String(name), QStringLiteral(KAVRA_LIBRARY_DIR));
}

QString refusedName(const char *name, const char *from)
{
    return QStringLiteral("KAVRA: engine name \"%1\" from %2 refused: a name is 1 to 32 of a-z, "
                          "0-9, '_' and '-', beginning with a letter or digit; using \"qtwebkit\"")
        .arg(QLatin1String(name), QLatin1String(from));
}

// The lines of a session (see engineSession) in a process of its own, with
// KAVRA_ENGINE set to environment unless that is null; empty when the
// process did not end normally.
QStringList runSession(const QStringList &setEngine, const QByteArray &environment)
{
    QTemporaryDir home;
    if (!home.isValid())
        return QStringList();
    if (!QDir(home.path()).mkdir("runtime"))
        return QStringList();
    QFile::setPermissions(
        home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("XDG_DATA_HOME", home.path() + "/data");
    variables.insert("XDG_CACHE_HOME", home.path() + "/cache");
    variables.insert("XDG_CONFIG_HOME", home.path() + "/config");
    variables.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    variables.remove("KAVRA_ENGINE");
    if (!environment.isNull())
        variables.insert("KAVRA_ENGINE", QString::fromLatin1(environment));

    QProcess child;
    child.setProcessEnvironment(variables);
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
        QStringList { QLatin1String(SessionFlag) } + setEngine);
    if (!child.waitForFinished(60000))
        return QStringList();
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (child.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "%s", qPrintable(errors));
        return QStringList();
    }

    return lines;
}

} // namespace

class tst_EngineSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstInitializeFallsBackToTheDefault_data();
    void firstInitializeFallsBackToTheDefault();
    void moduleEngineIsTheOneAsked_data();
    void moduleEngineIsTheOneAsked();
    void setEngineAfterInitializeChangesNothing();
    void laterManagerKeepsTheEngineInUse();
};

void tst_EngineSelection::initTestCase()
{
    // The managers of this process choose nothing.
    qunsetenv("KAVRA_ENGINE");
}

void tst_EngineSelection::firstInitializeFallsBackToTheDefault_data()
{
    QTest::addColumn<QStringList>("setEngine");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QStringList>("warnings");

    const QStringList never;
    QTest::newRow("nothing chosen") << never << Unset << QStringList();
    QTest::newRow("SetEngine(nosuch)")
        << QStringList { "nosuch" } << Unset << QStringList { notLoaded("nosuch") };
    QTest::newRow("SetEngine(../x)")
        << QStringList { "../x" } << Unset << QStringList { refusedName("../x", "SetEngine") };
    QTest::newRow("KAVRA_ENGINE=nosuch")
        << never << QByteArray("nosuch") << QStringList { notLoaded("nosuch") };
    QTest::newRow("KAVRA_ENGINE=../x")
        << never << QByteArray("../x") << QStringList { refusedName("../x", "KAVRA_ENGINE") };
    QTest::newRow("KAVRA_ENGINE set empty")
        << never << QByteArray("") << QStringList { refusedName("", "KAVRA_ENGINE") };
    // The host's choice of the default: the variable is not read.
    QTest::newRow("SetEngine() over KAVRA_ENGINE=nosuch")
        << QStringList { "" } << QByteArray("nosuch") << QStringList();
    QTest::newRow("SetEngine(qtwebkit) over KAVRA_ENGINE=../x")
        << QStringList { "qtwebkit" } << QByteArray("../x") << QStringList();
}

void tst_EngineSelection::moduleEngineIsTheOneAsked_data()
{
    QTest::addColumn<QStringList>("setEngine");
    QTest::addColumn<QByteArray>("environment");

    QTest::newRow("SetEngine(inert)") << QStringList { "inert" } << Unset;
    QTest::newRow("KAVRA_ENGINE=inert") << QStringList() << QByteArray("inert");
}

void tst_EngineSelection::moduleEngineIsTheOneAsked()
{
    QFETCH(QStringList, setEngine);
    QFETCH(QByteArray, environment);

    // The module beside the library loads, and its engine is the one asked
    // for pages: it makes none, so the host gets no browser.
    const QStringList lines = runSession(setEngine, environment);
    QCOMPARE(lines,
        (QStringList { QStringLiteral("warning: KAVRA::BrowserManager::CreateBrowser: the engine "
                                      "\"inert\" made no page"),
            QStringLiteral("not painted") }));
}

void tst_EngineSelection::firstInitializeFallsBackToTheDefault()
{
    QFETCH(QStringList, setEngine);
    QFETCH(QByteArray, environment);
    QFETCH(QStringList, warnings);

    const QStringList lines = runSession(setEngine, environment);
    QStringList expected;
    for (const QString &warning : warnings)
        expected << QStringLiteral("warning: ") + warning;
    expected << QStringLiteral("painted");
    QCOMPARE(lines, expected);
}

void tst_EngineSelection::setEngineAfterInitializeChangesNothing()
{
    MessageCapture capture;
    HostSession session;
    QCOMPARE(libraryWarnings(capture), QStringList());
    session.manager().SetEngine("nosuch");
    session.manager().SetEngine("../x");
    const QString warning = QStringLiteral("KAVRA::BrowserManager::SetEngine after Initialize has "
                                           "no effect; the engine stays \"qtwebkit\"");
    QCOMPARE(libraryWarnings(capture), (QStringList { warning, warning }));
    QVERIFY(paints(session));
    QCOMPARE(libraryWarnings(capture).size(), 2);
}

void tst_EngineSelection::laterManagerKeepsTheEngineInUse()
{
    HostSession first;
    MessageCapture capture;
    HostSession later([](BrowserManager &manager) { manager.SetEngine("nosuch"); });
    QCOMPARE(libraryWarnings(capture),
        QStringList { QStringLiteral("KAVRA: engine \"nosuch\" not used: the process's engine is "
                                     "chosen once, by its first Initialize; using \"qtwebkit\"") });
    QVERIFY(paints(later));
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], SessionFlag) == 0)
        return engineSession(argc, argv);
    tst_EngineSelection test;
    return runHostTest(argc, argv, &test);
}

#include "tst_engineselection.moc"
