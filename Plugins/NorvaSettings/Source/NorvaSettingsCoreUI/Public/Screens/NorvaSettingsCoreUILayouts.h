#pragma once
// Layout ids of category screens: the five built-in layouts and the extra
// ids a project adds in Template Classes, which ids name a layout, the ids
// offered in the editor, and the density each layout prefers.

#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"

namespace NorvaSettingsCoreUI
{
/** "Tabs", "Rail", "Panel", "Hub", "Drawer". */
const TArray<FName>& GetBuiltInLayoutIds();

/** A built-in id, or an id of Template Classes whose class is set; none never is. */
bool IsKnownLayout(FName LayoutId);

/** The built-in ids, then the extra ids of Template Classes that have a class, sorted ignoring case. */
TArray<FName> GetLayoutOptions();

/** Reports that the Template Classes entry of the id cannot be loaded or is no template. */
void ReportMissingTemplateClass(FName LayoutId, const FString& ClassPath);

/**
 * The density a layout prefers: Large for "Hub", Standard for the other
 * built-in ids, none and unknown ids. An extra id's class is loaded (one
 * that does not load is reported) once per theme generation, not on every
 * restyle; a class that loads prefers what its default object answers, a
 * class that does not (or is no template) Standard.
 */
ENorvaSettingsCoreUIDensity GetLayoutDensity(FName LayoutId);
} // namespace NorvaSettingsCoreUI
