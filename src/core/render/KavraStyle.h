#ifndef KAVRA_KAVRASTYLE_H
#define KAVRA_KAVRASTYLE_H

#include <QProxyStyle>

// The application style: Cleanlooks with narrow scroll bars, which suit pages
// shown on a television.
class KavraStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KavraStyle();
    ~KavraStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};

#endif
