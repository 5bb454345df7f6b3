// The switch of Slate's accessibility layer, which serves screen readers.
// Nothing on this layer reads it: announcements are recorded either way.

#include "HAL/IConsoleManager.h"

namespace
{
TAutoConsoleVariable<int32> CVarAccessibilityEnable(TEXT("Accessibility.Enable"), 0,
	TEXT("1: Slate's accessibility layer serves screen readers."));
} // namespace
