#ifndef KAVRA_TEST_SURFACEBOUNDROWS_H
#define KAVRA_TEST_SURFACEBOUNDROWS_H

#include <QSize>
#include <QString>
#include <QtTest>

#include <climits>

namespace KAVRA {
namespace Test {

// Sizes at and past the largest surface (3840 x 2160), each given through
// Init and through Resize: the columns throughInit, asked and the view the
// browser ends with. Both contracts bound their surfaces alike.
inline void addSurfaceBoundRows()
{
    QTest::addColumn<bool>("throughInit");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("view");
    const struct
    {
        const char *name;
        QSize asked;
        QSize view;
    } sizes[] = {
        { "at the bound", QSize(3840, 2160), QSize(3840, 2160) },
        { "one wider", QSize(3841, 2160), QSize(3840, 2160) },
        { "one taller", QSize(3840, 2161), QSize(3840, 2160) },
        { "only the width clamped", QSize(INT_MAX, 600), QSize(3840, 600) },
        { "32768 x 32768", QSize(32768, 32768), QSize(3840, 2160) },
        // Below the bound nothing changes: a view of no size gets no
        // surface until a later size.
        { "zero", QSize(0, 0), QSize(0, 0) },
        { "negative", QSize(-5, -7), QSize(0, 0) },
    };
    for (bool throughInit : { true, false }) {
        for (const auto &size : sizes)
            QTest::newRow(qPrintable(QString::fromLatin1("%1, %2").arg(
                QLatin1String(throughInit ? "Init" : "Resize"), QLatin1String(size.name))))
                << throughInit << size.asked << size.view;
    }
}

} // namespace Test
} // namespace KAVRA

#endif
