/*
 * Supplies a fixed, alphabetical list of platform names, built on first use.
 */
#include "Misc/DataDrivenPlatformInfoRegistry.h"

const TArray<FName>& FDataDrivenPlatformInfoRegistry::GetSortedPlatformNames()
{
	static const TArray<FName> Names = {FName("Android"), FName("IOS"), FName("Linux"), FName("Mac"), FName("Windows")};
	return Names;
}
