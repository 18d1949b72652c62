#include "core/engine/EngineChoice.h"

#include "core/engine/EngineModule.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace KAVRA {

const char EngineChoice::BuiltInName[] = "qtwebkit";
const char EngineChoice::EnvironmentVariable[] = "KAVRA_ENGINE";

namespace {

const int MaxNameLength = 32;

// A name as a warning shows it. What a host or the environment gives may
// hold anything; a log line gets no control characters and no endless text.
QByteArray shown(const QByteArray &name)
{
    const int shownLength = MaxNameLength + 8;
    QByteArray text;
    for (char c : name.left(shownLength)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\')
            text += c;
        else
            text += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    if (name.size() > shownLength)
        text += "...";
    return text;
}

void refuseModule(const QByteArray &name, const QString &reason)
{
    qWarning("KAVRA: engine \"%s\" not loaded: %s; using \"%s\"", shown(name).constData(),
        qPrintable(reason), EngineChoice::BuiltInName);
}

} // namespace

EngineChoice &EngineChoice::process()
{
    static EngineChoice choice;
    return choice;
}

EngineChoice::Result EngineChoice::decide(
    const std::optional<QByteArray> &hostChoice, Engine *builtIn)
{
    bool asked = hostChoice.has_value() || qEnvironmentVariableIsSet(EnvironmentVariable);
    QByteArray name = hostChoice ? *hostChoice : qgetenv(EnvironmentVariable);
    // The host's empty choice is the built-in engine; an empty environment
    // variable is a mistake, which a warning shows.
    if (!asked || (hostChoice && name.isEmpty()))
        name = BuiltInName;
    if (!isValidName(name)) {
        qWarning("KAVRA: engine name \"%s\" from %s refused: a name is 1 to %d of a-z, 0-9, '_' "
                 "and '-', beginning with a letter or digit; using \"%s\"",
            shown(name).constData(), hostChoice ? "SetEngine" : EnvironmentVariable, MaxNameLength,
            m_decided ? m_result.name.constData() : BuiltInName);
        name = BuiltInName;
        asked = false;
    }
    if (m_decided) {
        if (asked && name != m_result.name)
            qWarning("KAVRA: engine \"%s\" not used: the process's engine is chosen once, by its "
                     "first Initialize; using \"%s\"",
                name.constData(), m_result.name.constData());
        return m_result;
    }
    m_decided = true;
    m_result = name == BuiltInName ? Result { BuiltInName, builtIn } : load(name, builtIn);
    return m_result;
}

EngineChoice::Result EngineChoice::load(const QByteArray &name, Engine *builtIn)
{
    const Result fallback { BuiltInName, builtIn };
    const QString directory = moduleDirectory();
    if (directory.isEmpty()) {
        refuseModule(name, QStringLiteral("the folder of the library is unknown"));
        return fallback;
    }
    // Always a path: a bare name would have the loader search its own path
    // (LD_LIBRARY_PATH among it) for code to run.
    const QString path = directory + QStringLiteral("/libkavra-engine-") + QString::fromLatin1(name)
        + QStringLiteral(".so");
    if (!QFileInfo::exists(path)) {
        refuseModule(name, QStringLiteral("no module ") + path);
        return fallback;
    }
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        refuseModule(name, QStringLiteral("dlopen failed: ") + QString::fromLocal8Bit(dlerror()));
        return fallback;
    }

    using Entry = decltype(&kavra_engine_module);
    const Entry entry = reinterpret_cast<Entry>(dlsym(handle, EngineModuleEntryPoint));
    const EngineModule *module = entry ? entry() : nullptr;
    Engine *engine = nullptr;
    QString problem;
    if (!entry)
        problem = path + QStringLiteral(" has no entry point ") + EngineModuleEntryPoint;
    else if (!module)
        problem = path + QStringLiteral(" describes no module");
    else if (module->interfaceVersion != EngineModuleInterfaceVersion)
        problem = QStringLiteral("%1 implements engine module interface %2, this library %3")
                      .arg(path)
                      .arg(module->interfaceVersion)
                      .arg(EngineModuleInterfaceVersion);
    else if (!module->name || name != module->name)
        problem = QStringLiteral("%1 is the engine \"%2\"")
                      .arg(path, QString::fromLatin1(shown(module->name ? module->name : "")));
    else if (!module->create || !(engine = module->create()))
        problem = path + QStringLiteral(" made no engine");
    if (!problem.isEmpty()) {
        dlclose(handle);
        refuseModule(name, problem);
        return fallback;
    }
    // The module stays loaded: its engine lives as long as the process.
    return { name, engine };
}

void EngineChoice::ignoreEnvironment(const char *reason)
{
    static bool told = false;
    if (told || !qEnvironmentVariableIsSet(EnvironmentVariable))
        return;
    const QByteArray name = qgetenv(EnvironmentVariable);
    if (name == BuiltInName)
        return;
    told = true;
    qWarning("KAVRA: %s=\"%s\" ignored: %s", EnvironmentVariable, shown(name).constData(), reason);
}

QString EngineChoice::moduleDirectory()
{
    Dl_info info;
    link_map *object = nullptr;
    if (!dladdr1(reinterpret_cast<void *>(&EngineChoice::moduleDirectory), &info,
            reinterpret_cast<void **>(&object), RTLD_DL_LINKMAP)
        || !object)
        return QString();
    // The program itself has no name in the loader's list of objects.
    if (!object->l_name || !object->l_name[0]) {
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
    }
    return QFileInfo(QFile::decodeName(object->l_name)).absolutePath();
}

bool EngineChoice::isValidName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > MaxNameLength)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const char c = name.at(i);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && (i == 0 || (c != '_' && c != '-')))
            return false;
    }
    return true;
}

} // namespace KAVRA
