#ifndef KAVRA_KAVRASTYLE_H
#define KAVRA_KAVRASTYLE_H

#include <QProxyStyle>

// The application style: a base style with scroll bars of a fixed extent.
// The deliverables differ only in these two values.
class KavraStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Cleanlooks with narrow scroll bars, which suit pages shown on a
    // television.
    KavraStyle();
    // The base style by its QStyleFactory name.
    KavraStyle(const QString &baseStyle, int scrollBarExtent);
    ~KavraStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

private:
    int m_scrollBarExtent;
};

#endif
