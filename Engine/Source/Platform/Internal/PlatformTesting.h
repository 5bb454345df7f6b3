#pragma once
// Platform faults for the test-support library: the product never sets these.

namespace PlatformTesting
{
/** Makes every accessibility query fail (false), as a system without the preferences would. */
void SetAccessibilityQueriesFail(bool bFail);
} // namespace PlatformTesting
