#include "engines/qtwebkit/PluginPlaceholder.h"

namespace KAVRA {

PluginPlaceholder::PluginPlaceholder()
{
    setAttribute(Qt::WA_DontShowOnScreen);
}

PluginPlaceholder::~PluginPlaceholder() = default;

void PluginPlaceholder::setVisible(bool) { }

} // namespace KAVRA
