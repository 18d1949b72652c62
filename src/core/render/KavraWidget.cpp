#include "core/render/KavraWidget.h"

namespace KAVRA {

KavraWidget::KavraWidget()
    : QWidget(nullptr, Qt::WindowFlags())
{ }

KavraWidget::~KavraWidget() = default;

} // namespace KAVRA
