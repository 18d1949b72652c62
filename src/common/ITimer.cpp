#include "ITimer.h"

namespace KAVRA {

ITimer::ITimer(bool) { }

ITimer::ITimer(const ITimer &) { }

ITimer &ITimer::operator=(const ITimer &)
{
    return *this;
}

ITimer::~ITimer() = default;

} // namespace KAVRA
