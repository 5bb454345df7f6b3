/*
 * Collects tables that say which row widget class shows which kind of setting, and picks one class
 * out of them. Each Add function appends one layer to the array it is given, and ResolveRowClass
 * asks the layers in array order, so the order of adding is the order of precedence. Row classes
 * that are not settings rows are dropped while a layer is filled. Whether a class suits the asker
 * and can be made is tested only when resolving.
 */
#include "Rows/NorvaSettingsRowClasses.h"

#include "Blueprint/UserWidget.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsKindRows.h"

// The layer names belong to the settings screen that lists them.
#define LOCTEXT_NAMESPACE "NorvaSettingsScreen"

namespace NorvaSettingsUI
{
void AddScreenRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers, const TMap<TSubclassOf<UNorvaSetting>, TSubclassOf<UNorvaSettingsRow>>& RowClasses,
	const UObject* Screen, const FText& Name)
{
	FNorvaSettingsRowClassLayer& Layer = Layers.Emplace_GetRef();
	Layer.Owner = Screen;
	Layer.Name = Name;
	for (const auto& Entry : RowClasses)
	{
		UClass* SettingClass = Entry.Key.Get();
		UClass* RowClass = Entry.Value.Get();
		if (SettingClass && RowClass && SettingClass->IsChildOf(UNorvaSetting::StaticClass()) && RowClass->IsChildOf(UNorvaSettingsRow::StaticClass()))
		{
			Layer.RowClasses.Add(SettingClass, RowClass);
		}
	}
}

void AddSoftRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers, const TMap<TSoftClassPtr<UNorvaSetting>, TSoftClassPtr<UUserWidget>>& RowClasses,
	const UObject* Owner, const FText& Name, const FText& FieldLabel)
{
	FNorvaSettingsRowClassLayer& Layer = Layers.Emplace_GetRef();
	Layer.Owner = Owner;
	Layer.Name = Name;
	for (const auto& Entry : RowClasses)
	{
		UClass* SettingClass = Entry.Key.LoadSynchronous();
		UClass* RowClass = nullptr;
		if (!Entry.Value.IsNull())
		{
			RowClass = Entry.Value.LoadSynchronous();
			// An empty entry is skipped without a word; only a path that is set but does not load
			// is reported. In both cases the rest of the table is still read.
			if (!RowClass)
			{
				NorvaSettingsCoreUI::ReportMissingClass(Owner, Entry.Value.ToString(), FieldLabel);
			}
		}
		if (SettingClass && RowClass && RowClass->IsChildOf(UNorvaSettingsRow::StaticClass()))
		{
			Layer.RowClasses.Add(SettingClass, RowClass);
		}
	}
}

void AddProjectRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers)
{
	const FText Field = LOCTEXT("ProjectRowClasses", "Plugins > Norva Settings Screen > Row Classes");
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	AddSoftRowClasses(Layers, Project->RowClasses, Project, FText::Format(LOCTEXT("ProjectRowClassesWhere", "Project Settings > {0}"), Field), Field);
}

void AddBuiltInRowClasses(TArray<FNorvaSettingsRowClassLayer>& Layers)
{
	// This layer gets a name but no owner, so a report about one of its entries carries no object.
	FNorvaSettingsRowClassLayer& Layer = Layers.Emplace_GetRef();
	Layer.Name = LOCTEXT("BuiltInRows", "The built-in rows");
	Layer.RowClasses.Add(UNorvaSettingToggle::StaticClass(), UNorvaSettingsToggleRow::StaticClass());
	Layer.RowClasses.Add(UNorvaSettingChoice::StaticClass(), UNorvaSettingsChoiceRow::StaticClass());
	Layer.RowClasses.Add(UNorvaSettingSlider::StaticClass(), UNorvaSettingsSliderRow::StaticClass());
	Layer.RowClasses.Add(UNorvaSettingAction::StaticClass(), UNorvaSettingsActionRow::StaticClass());
	Layer.RowClasses.Add(UNorvaSettingKeyBinding::StaticClass(), UNorvaSettingsKeyBindingRow::StaticClass());
	Layer.RowClasses.Add(UNorvaSettingKeyMappings::StaticClass(), UNorvaSettingsKeyMappingRow::StaticClass());
}

// Returns null for a missing argument, for a class that is not a setting, and when no entry fits,
// so callers must handle null.
UClass* ResolveRowClass(const TArray<FNorvaSettingsRowClassLayer>& Layers, const UClass* SettingClass, const UClass* RequiredRowClass)
{
	if (!SettingClass || !RequiredRowClass || !SettingClass->IsChildOf(UNorvaSetting::StaticClass()))
	{
		return nullptr;
	}
	for (const UClass* Class = SettingClass; Class; Class = Class->GetSuperClass())
	{
		// The layers are the inner loop, so a nearer class beats an earlier layer. If the first
		// layer lists only UNorvaSetting and the last lists UNorvaSettingToggle, a toggle gets the
		// last layer's row.
		for (const FNorvaSettingsRowClassLayer& Layer : Layers)
		{
			UClass* const* Found = Layer.RowClasses.Find(const_cast<UClass*>(Class));
			UClass* RowClass = Found ? *Found : nullptr;
			if (!RowClass)
			{
				continue;
			}
			if (RowClass->IsChildOf(RequiredRowClass) && !RowClass->HasAnyClassFlags(CLASS_Abstract))
			{
				return RowClass;
			}
			// An entry that does not fit costs only itself: after the report the search goes on
			// with the next layer and then with the parent class.
			NorvaSettingsCore::ReportSetupProblem(Layer.Owner.Get(), EMessageSeverity::Warning,
				FText::Format(LOCTEXT("WrongRowClass",
								  "Norva Settings: {0} lists {1} as the row of {2}, but that row must be a {3} that is not abstract, so another row is used."),
					Layer.Name, FText::FromString(RowClass->GetName()), FText::FromString(Class->GetName()), FText::FromString(RequiredRowClass->GetName())),
				FText::Format(LOCTEXT("WrongRowClassFix", "Pick a {0} for that kind in Row Classes, or remove the entry."),
					FText::FromString(RequiredRowClass->GetName())));
		}
		// The entry for the base setting class has been tried by now, and the classes above it are
		// not settings.
		if (Class == UNorvaSetting::StaticClass())
		{
			break;
		}
	}
	return nullptr;
}
} // namespace NorvaSettingsUI

#undef LOCTEXT_NAMESPACE
