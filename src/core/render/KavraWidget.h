#ifndef KAVRA_KAVRAWIDGET_H
#define KAVRA_KAVRAWIDGET_H

#include <QWidget>

namespace KAVRA {

// Viewport of the render host's never-shown view. What it shows is thrown
// away; it exists so that Qt's update machinery reaches every web view's paint.
class KavraWidget : public QWidget
{
public:
    KavraWidget();
    ~KavraWidget() override;
};

} // namespace KAVRA

#endif
