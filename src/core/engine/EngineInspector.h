#ifndef KAVRA_ENGINEINSPECTOR_H
#define KAVRA_ENGINEINSPECTOR_H

namespace KAVRA {

// The engine's web inspector on one page, for every contract's inspector
// browser.
class EngineInspector
{
public:
    virtual ~EngineInspector() = default;
    // Destroys the inspector window; safe to repeat.
    virtual void close() = 0;
    virtual void resize(int width, int height) = 0;
};

} // namespace KAVRA

#endif
