// Which engine a process runs on: names refused before any file is looked
// for, each reason a module is refused for (and closed again), the host's
// choice over the environment's, and a choice made once. The core is linked
// into this program, so modules are looked for beside it, where the fixture
// modules of engine-modules/ are built.
#include "InertEngine.h"
#include "MessageCapture.h"
#include "UnitTestMain.h"

#include "core/engine/Engine.h"
#include "core/engine/EngineChoice.h"

#include <QRegularExpression>

#include <dlfcn.h>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A row's host choice or environment variable that is not there.
const QByteArray None;

class BuiltInEngine : public KAVRA::Test::InertEngine
{
};

QString modulePath(const QByteArray &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libkavra-engine-")
        + QString::fromLatin1(name) + QStringLiteral(".so");
}

// The module's handle when it is loaded; never loads it. Close it again.
void *loadedModule(const QByteArray &name)
{
    return dlopen(QFile::encodeName(modulePath(name)).constData(), RTLD_NOW | RTLD_NOLOAD);
}

bool isLoaded(const QByteArray &name)
{
    void *handle = loadedModule(name);
    if (handle)
        dlclose(handle);
    return handle;
}

// One of the working fixture module's counters; 0 while it is not loaded.
int fixtureCount(const char *counter)
{
    void *handle = loadedModule("fixture");
    if (!handle)
        return 0;
    const int *value = static_cast<const int *>(dlsym(handle, counter));
    const int count = value ? *value : -1;
    dlclose(handle);
    return count;
}

QString refusedName(const QString &shown, const char *from, const char *inUse = "qtwebkit")
{
    return QStringLiteral("KAVRA: engine name \"%1\" from %2 refused: a name is 1 to 32 of a-z, "
                          "0-9, '_' and '-', beginning with a letter or digit; using \"%3\"")
        .arg(shown, QLatin1String(from), QLatin1String(inUse));
}

// Placeholders: {path}, the module's file; {any}, text the loader words.
QString notLoaded(const QByteArray &name, const QString &reason)
{
    return QStringLiteral("KAVRA: engine \"%1\" not loaded: %2; using \"qtwebkit\"")
        .arg(QString::fromLatin1(name), QString(reason).replace("{path}", modulePath(name)));
}

QString notUsed(const char *name, const char *inUse)
{
    return QStringLiteral("KAVRA: engine \"%1\" not used: the process's engine is chosen once, "
                          "by its first Initialize; using \"%2\"")
        .arg(QLatin1String(name), QLatin1String(inUse));
}

void setEnvironment(const QByteArray &value)
{
    if (value.isNull())
        qunsetenv("KAVRA_ENGINE");
    else
        qputenv("KAVRA_ENGINE", value);
}

std::optional<QByteArray> hostChoice(const QByteArray &value)
{
    return value.isNull() ? std::nullopt : std::optional<QByteArray>(value);
}

void compareWarnings(const QStringList &lines, const QString &expected)
{
    if (expected.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    QCOMPARE(lines.size(), 1);
    const QString pattern = QRegularExpression::escape(expected).replace("\\{any\\}", ".+");
    QVERIFY2(QRegularExpression("^" + pattern + "$").match(lines.first()).hasMatch(),
        qPrintable(lines.first() + "\n  expected " + expected));
}

} // namespace

class tst_EngineChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void modulesAreLookedForBesideTheProgram();
    void choice_data();
    void choice();
    void decidedOnce_data();
    void decidedOnce();

private:
    BuiltInEngine m_builtIn;
};

void tst_EngineChoice::init()
{
    qunsetenv("KAVRA_ENGINE");
}

void tst_EngineChoice::cleanup()
{
    qunsetenv("KAVRA_ENGINE");
}

void tst_EngineChoice::modulesAreLookedForBesideTheProgram()
{
    QCOMPARE(EngineChoice::moduleDirectory(), QCoreApplication::applicationDirPath());
    QVERIFY(QFile::exists(modulePath("fixture")));
}

void tst_EngineChoice::choice_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("warning");

    const QByteArray builtIn = "qtwebkit";
    QTest::newRow("nothing asked") << None << None << builtIn << QString();
    QTest::newRow("host: qtwebkit") << QByteArray("qtwebkit") << None << builtIn << QString();
    QTest::newRow("host: empty is the default") << QByteArray("") << None << builtIn << QString();
    QTest::newRow("host: module") << QByteArray("fixture") << None << QByteArray("fixture")
                                  << QString();
    QTest::newRow("environment: module")
        << None << QByteArray("fixture") << QByteArray("fixture") << QString();
    QTest::newRow("environment: qtwebkit") << None << builtIn << builtIn << QString();

    // Once the host chose, the variable is not even read: a name it could
    // not take raises no warning.
    QTest::newRow("host's qtwebkit over environment's module")
        << builtIn << QByteArray("fixture") << builtIn << QString();
    QTest::newRow("host's default over environment's module")
        << QByteArray("") << QByteArray("fixture") << builtIn << QString();
    QTest::newRow("host's module over environment's qtwebkit")
        << QByteArray("fixture") << builtIn << QByteArray("fixture") << QString();
    QTest::newRow("environment not read once the host chose")
        << builtIn << QByteArray("../x") << builtIn << QString();

    // Refused before any file is looked for.
    const struct
    {
        const char *row;
        QByteArray name;
        QString shown;
    } invalid[] = {
        { "parent folder", "../x", "../x" },
        { "dots", "..", ".." },
        { "slash", "a/b", "a/b" },
        { "absolute path", "/tmp/x", "/tmp/x" },
        { "file name", "fixture.so", "fixture.so" },
        { "upper case", "Fixture", "Fixture" },
        { "leading dash", "-fixture", "-fixture" },
        { "leading underscore", "_fixture", "_fixture" },
        { "space", "fix ture", "fix ture" },
        { "line feed, shown escaped", "fixture\n", "fixture\\x0a" },
        { "quote, shown escaped", "a\"b", "a\\x22b" },
        { "33 characters", QByteArray(33, 'a'), QString(33, 'a') },
        { "many characters, shown cut", QByteArray(1000, 'b'), QString(40, 'b') + "..." },
    };
    for (const auto &name : invalid) {
        QTest::addRow("host: %s", name.row)
            << name.name << None << builtIn << refusedName(name.shown, "SetEngine");
    }
    QTest::newRow("environment: parent folder")
        << None << QByteArray("../fixture") << builtIn << refusedName("../fixture", "KAVRA_ENGINE");
    QTest::newRow("environment: empty")
        << None << QByteArray("") << builtIn << refusedName("", "KAVRA_ENGINE");
    QTest::newRow("host refused, environment not read")
        << QByteArray("a/b") << QByteArray("fixture") << builtIn << refusedName("a/b", "SetEngine");

    // Valid names without a module.
    for (const QByteArray &name :
        { QByteArray("nosuch"), QByteArray("0"), QByteArray("a-b_c"), QByteArray(32, 'a') }) {
        QTest::addRow("no module: %s", name.constData())
            << name << None << builtIn << notLoaded(name, "no module {path}");
    }

    // Modules refused: each is closed again.
    QTest::newRow("unresolved symbol")
        << QByteArray("unresolved") << None << builtIn
        << notLoaded("unresolved", "dlopen failed: {any}undefined symbol: kavra_fixture_missing");
    QTest::newRow("no entry point")
        << QByteArray("noentry") << None << builtIn
        << notLoaded("noentry", "{path} has no entry point kavra_engine_module");
    QTest::newRow("other interface version")
        << QByteArray("badversion") << None << builtIn
        << notLoaded("badversion", "{path} implements engine module interface 2, this library 1");
    QTest::newRow("other name") << QByteArray("misnamed") << None << builtIn
                                << notLoaded("misnamed", "{path} is the engine \"other\"");
    QTest::newRow("no engine made") << QByteArray("nullengine") << None << builtIn
                                    << notLoaded("nullengine", "{path} made no engine");
    QTest::newRow("environment: no engine made")
        << None << QByteArray("nullengine") << builtIn
        << notLoaded("nullengine", "{path} made no engine");
}

void tst_EngineChoice::choice()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, environment);
    QFETCH(QByteArray, chosen);
    QFETCH(QString, warning);

    setEnvironment(environment);
    const int creates = fixtureCount("kavra_fixture_creates");
    EngineChoice choice;
    MessageCapture capture;
    const EngineChoice::Result result = choice.decide(hostChoice(host), &m_builtIn);

    compareWarnings(capture.lines(QtWarningMsg), warning);
    QCOMPARE(result.name, chosen);
    if (chosen == "fixture") {
        // The module's engine, made once for the process and working
        // through the interface.
        QVERIFY(result.engine && result.engine != &m_builtIn);
        QCOMPARE(fixtureCount("kavra_fixture_creates"), creates + 1);
        QCOMPARE(fixtureCount("kavra_fixture_engines_made"), 1);
        const int calls = fixtureCount("kavra_fixture_engine_calls");
        result.engine->clearMemoryCaches();
        result.engine->passStarted();
        QCOMPARE(fixtureCount("kavra_fixture_engine_calls"), calls + 2);
        QVERIFY(isLoaded("fixture"));
    } else {
        QCOMPARE(result.engine, &m_builtIn);
        QCOMPARE(fixtureCount("kavra_fixture_creates"), creates);
    }
    for (const QByteArray &refused :
        { "unresolved", "noentry", "badversion", "misnamed", "nullengine" })
        QVERIFY2(!isLoaded(refused), refused.constData());
}

void tst_EngineChoice::decidedOnce_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("secondEnvironment");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("warning");

    const QByteArray builtIn = "qtwebkit";
    const QByteArray fixture = "fixture";
    QTest::newRow("module, then qtwebkit asked")
        << fixture << builtIn << None << fixture << notUsed("qtwebkit", "fixture");
    QTest::newRow("module, then the host's default asked")
        << fixture << QByteArray("") << None << fixture << notUsed("qtwebkit", "fixture");
    QTest::newRow("module, then qtwebkit asked by the environment")
        << fixture << None << builtIn << fixture << notUsed("qtwebkit", "fixture");
    QTest::newRow("module, then nothing asked") << fixture << None << None << fixture << QString();
    QTest::newRow("module twice") << fixture << fixture << None << fixture << QString();
    QTest::newRow("module, then an invalid name")
        << fixture << QByteArray("../x") << None << fixture
        << refusedName("../x", "SetEngine", "fixture");
    QTest::newRow("qtwebkit, then module asked")
        << builtIn << fixture << None << builtIn << notUsed("fixture", "qtwebkit");
    QTest::newRow("qtwebkit, then module asked by the environment")
        << builtIn << None << fixture << builtIn << notUsed("fixture", "qtwebkit");
    QTest::newRow("refused module, then module asked")
        << QByteArray("nosuch") << fixture << None << builtIn << notUsed("fixture", "qtwebkit");
    QTest::newRow("refused module, then the same asked")
        << QByteArray("nullengine") << QByteArray("nullengine") << None << builtIn
        << notUsed("nullengine", "qtwebkit");
}

void tst_EngineChoice::decidedOnce()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, secondEnvironment);
    QFETCH(QByteArray, chosen);
    QFETCH(QString, warning);

    EngineChoice choice;
    EngineChoice::Result decided;
    {
        // What the first call says is choice()'s to check.
        MessageCapture quiet;
        decided = choice.decide(first, &m_builtIn);
    }
    setEnvironment(secondEnvironment);
    const int creates = fixtureCount("kavra_fixture_creates");
    MessageCapture capture;
    const EngineChoice::Result result = choice.decide(hostChoice(second), &m_builtIn);

    compareWarnings(capture.lines(QtWarningMsg), warning);
    QCOMPARE(result.name, chosen);
    QCOMPARE(result.engine, decided.engine);
    QCOMPARE(result.engine == &m_builtIn, chosen == "qtwebkit");
    // Nothing is loaded or made for a later call.
    QCOMPARE(fixtureCount("kavra_fixture_creates"), creates);
    QVERIFY(!isLoaded("nullengine"));
}

KAVRA_UNIT_TEST_MAIN(tst_EngineChoice)
#include "tst_enginechoice.moc"
