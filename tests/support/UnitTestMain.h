// main() for unit tests of internal classes: a private data location, the
// headless platform, and a QApplication the classes under test can use.
#ifndef KAVRA_TEST_UNITTESTMAIN_H
#define KAVRA_TEST_UNITTESTMAIN_H

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

#define KAVRA_UNIT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif
