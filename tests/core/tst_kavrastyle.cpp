#include "core/render/KavraStyle.h"

#include "UnitTestMain.h"

#include <QStyleFactory>

class tst_KavraStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void narrowScrollBarsOverCleanlooks();
};

void tst_KavraStyle::narrowScrollBarsOverCleanlooks()
{
    KavraStyle style;
    QCOMPARE(QString::fromLatin1(style.metaObject()->className()), QStringLiteral("KavraStyle"));
    QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent), 10);
    QScopedPointer<QStyle> cleanlooks(QStyleFactory::create(QStringLiteral("cleanlooks")));
    QVERIFY2(cleanlooks, "the cleanlooks style plugin (qt5-style-plugins) is missing");
    QCOMPARE(style.baseStyle()->objectName().toLower(), QStringLiteral("cleanlooks"));
    for (QStyle::PixelMetric metric :
        { QStyle::PM_ButtonMargin, QStyle::PM_DefaultFrameWidth, QStyle::PM_SliderLength })
        QCOMPARE(style.pixelMetric(metric), cleanlooks->pixelMetric(metric));
}

KAVRA_UNIT_TEST_MAIN(tst_KavraStyle)
#include "tst_kavrastyle.moc"
