#pragma once
// Which row class shows a setting. Row classes come in layers (the settings
// screen's own, the project's, the built-in rows); a lookup walks the
// setting's class up to UNorvaSetting and asks every layer at each step, so
// an entry for the exact class wins over one for a parent class, and for the
// same class the earlier layer wins. A wrong entry is reported and skipped.
// Screens build the layers for each batch of lookups and drop them after.

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class UNorvaSetting;
class UNorvaSettingsRow;
class UUserWidget;

/** One source of row classes. */
struct FNorvaSettingsRowClassLayer
{
	/** Setting class to row class; adding a class again replaces its row. */
	TMap<UClass*, UClass*> RowClasses;
	/** What a problem with an entry is reported on; may be none. */
	TWeakObjectPtr<const UObject> Owner;
	/** Where the entries come from, in messages. */
	FText Name;
};

namespace NorvaSettingsUI
{
/** Appends a screen's own row classes; entries whose classes are not a setting and a row are left out. */
void AddScreenRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers, const TMap<TSubclassOf<UNorvaSetting>, TSubclassOf<UNorvaSettingsRow>>& RowClasses,
	const UObject* Screen, const FText& Name);
/**
 * Appends the project's Row Classes, loading them at once. A row class that
 * is set but cannot be loaded gets the missing-class report; an entry is
 * added only when both sides resolved to a setting and a row.
 */
void AddProjectRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers);
/** The same for any map of soft classes, reported on Owner with the field text FieldLabel. */
void AddSoftRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers, const TMap<TSoftClassPtr<UNorvaSetting>, TSoftClassPtr<UUserWidget>>& RowClasses,
	const UObject* Owner, const FText& Name, const FText& FieldLabel);
/** Appends the built-in rows: one per setting kind. */
void AddBuiltInRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers);
/**
 * The row class for a setting class: the first entry, walking from the class
 * up to UNorvaSetting and asking the layers in order at each class, that is
 * a Required class that is not abstract. Other entries met on the way are
 * reported (a warning on the layer's owner). Null when none fits.
 */
UClass* ResolveRowClass(const TArray<FNorvaSettingsRowClassLayer>& Layers, const UClass* SettingClass, const UClass* RequiredRowClass);
} // namespace NorvaSettingsUI
