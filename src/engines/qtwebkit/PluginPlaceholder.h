#ifndef KAVRA_PLUGINPLACEHOLDER_H
#define KAVRA_PLUGINPLACEHOLDER_H

#include <QWidget>

namespace KAVRA {

// What the engine gets for a plugin the host renders itself: a widget that
// draws nothing and never shows. The engine would otherwise show the
// parentless widget as a window of its own; it owns and deletes it with the
// plugin instance.
class PluginPlaceholder : public QWidget
{
    Q_OBJECT

public:
    PluginPlaceholder();
    ~PluginPlaceholder() override;

    void setVisible(bool visible) override;
};

} // namespace KAVRA

#endif
