#ifndef KAVRA_ENGINECHOICE_H
#define KAVRA_ENGINECHOICE_H

#include <QByteArray>
#include <QString>

#include <optional>

namespace KAVRA {

class Engine;

// Which engine the process runs on, decided once: by the host's choice, else
// by the environment variable KAVRA_ENGINE, else the built-in engine. Another
// engine than the built-in one is a module beside the library
// (EngineModule.h), loaded only when chosen. What cannot be had is refused
// with a warning, and the process keeps the built-in engine.
class EngineChoice
{
public:
    // The name of the engine linked into the library.
    static const char BuiltInName[];
    static const char EnvironmentVariable[];

    struct Result
    {
        QByteArray name;
        Engine *engine = nullptr;
    };

    // The process's choice, which every manager's Initialize asks.
    static EngineChoice &process();

    // The engine asked for: hostChoice when the host chose (empty for the
    // built-in engine), else the environment's. The first call decides and
    // loads the module it names; later calls get what the first decided,
    // with a warning when they ask for another engine.
    Result decide(const std::optional<QByteArray> &hostChoice, Engine *builtIn);

    // For a library that runs on its built-in engine alone: warns, once per
    // process, when the environment asks for another, and why it is ignored.
    static void ignoreEnvironment(const char *reason);

    // The folder of the library file this code is linked into (the program's
    // when it is linked into the program), where modules are looked for;
    // empty when the loader cannot tell.
    static QString moduleDirectory();
    // Whether name is one an engine may have: 1 to 32 of a-z, 0-9, '_' and
    // '-', beginning with a letter or digit. Nothing else reaches the file
    // system.
    static bool isValidName(const QByteArray &name);

private:
    Result load(const QByteArray &name, Engine *builtIn);

    bool m_decided = false;
    Result m_result;
};

} // namespace KAVRA

#endif
