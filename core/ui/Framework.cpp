// The one framework state of the process.
#include "ui/Framework.h"

#include "vantor/VDesktop.h"

Framework& Fw()
{
    // Built in place on first use and deliberately never destroyed (see the
    // header): static windows are destroyed after any other static would be.
    alignas(Framework) static unsigned char storage[sizeof(Framework)];
    static Framework* framework = ::new (storage) Framework;
    return *framework;
}
