/*
 * Turns what the project, the console and the shared configuration say about the UI theme into one
 * theme object that can be used. ResolveProjectTheme lists the references that apply under the
 * chosen theme source, tries them in order, reports each one that fails and ends at the theme
 * class's default object. ResolveThemeReference does the work for one reference: it builds a
 * preset, finds or loads an asset, or copies another product's theme into a new object through
 * CopyThemeProperties. The result records where it came from, so that the next call can hand back
 * the same object when nothing has changed.
 */
#include "Theme/NorvaSettingsCoreUIThemeResolver.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Misc/OutputDevice.h"
#include "Misc/PackageName.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIThemeResolver"

namespace
{
using EKind = ENorvaSettingsCoreUIThemeResolutionKind;

// One place that may name a theme. Position in the candidate array is its priority; Where and
// Severity matter only when it fails, for the report.
struct FCandidate
{
	FNorvaSettingsCoreUIThemeReference Reference;
	EKind Kind = EKind::Nothing;
	FText Where;
	int32 Severity = EMessageSeverity::Error;
};

// Typed by hand and translated as one text. SetPreset in the theme subsystem repeats the same
// names in its own fix text, so the two must change together.
FText PresetList() { return LOCTEXT("PresetList", "Ember, Paper, Tactical, Neon, Glass or HighContrast"); }

FText ReferenceText(const FNorvaSettingsCoreUIThemeReference& Reference)
{
	return Reference.PresetId.IsNone() ? FText::FromString(Reference.Path.ToString()) : FText::FromName(Reference.PresetId);
}

/** A class that holds the two colour sets is a theme class, whichever product it belongs to. */
bool IsForeignThemeClass(const UClass* Class)
{
	// Only the names and the fact that both are structures are checked, not which structures they
	// are, because CopyThemeProperties can convert between differing types.
	return FindFProperty<FStructProperty>(Class, FName("Colors")) && FindFProperty<FStructProperty>(Class, FName("HighContrastColors"));
}

// The theme here is the class default object, shared by everyone who asks for it, so callers must
// not edit it.
FNorvaSettingsCoreUIThemeResolution MakeDefaultResolution(EKind Kind)
{
	FNorvaSettingsCoreUIThemeResolution Resolution;
	Resolution.Theme = GetMutableDefault<UNorvaSettingsCoreUITheme>();
	Resolution.Kind = Kind;
	return Resolution;
}

/** Whether the previous result came from this candidate and may be kept as it is. */
bool CanReuse(const FNorvaSettingsCoreUIThemeResolution* Previous, const FCandidate& Candidate)
{
	// Kind is compared too, so the same reference arriving from another place is resolved again
	// and gets the right Kind. Candidates never carry Fallback or Nothing, so a result that ended
	// at the default theme is not reused for them and a broken reference is tried afresh each
	// time.
	if (!Previous || !Previous->Theme || Previous->Kind != Candidate.Kind || Previous->PresetId != Candidate.Reference.PresetId
		|| Previous->Path != Candidate.Reference.Path)
	{
		return false;
	}
	// A copied foreign theme is kept only while its source is still the object the path names.
	return !Candidate.Reference.PresetId.IsNone() || Previous->Source == Candidate.Reference.Path.ResolveObject();
}
} // namespace

namespace NorvaSettingsCoreUI
{
// Accepts a preset name, a "Preset:" form, an object path or the editor's copied reference, each
// with or without double quotes. For example, Preset: Neon and plain Neon both give the preset
// Neon, while Class'/Game/UI/Blue.Blue' gives the path /Game/UI/Blue.Blue. Empty text gives a
// reference with nothing set.
FNorvaSettingsCoreUIThemeReference ParseThemeReference(const FString& Text)
{
	FString Value = Text.TrimStartAndEnd();
	// At least two characters are needed, or a lone quote mark would count as both the opening and
	// the closing one.
	if (Value.Len() >= 2 && Value.StartsWith("\"", ESearchCase::CaseSensitive) && Value.EndsWith("\"", ESearchCase::CaseSensitive))
	{
		Value = Value.Mid(1, Value.Len() - 2).TrimStartAndEnd();
	}
	FNorvaSettingsCoreUIThemeReference Reference;
	if (Value.IsEmpty())
	{
		return Reference;
	}
	if (Value.StartsWith("Preset:", ESearchCase::IgnoreCase))
	{
		// Seven is the length of "Preset:". With nothing after it the name is None, as if no
		// preset had been given.
		Reference.PresetId = FName(Value.Mid(7).TrimStartAndEnd());
		return Reference;
	}
	// The editor copies references as Class'/Path/Asset.Asset'.
	int32 FirstQuote = INDEX_NONE;
	if (Value.FindChar('\'', FirstQuote) && Value.EndsWith("'", ESearchCase::CaseSensitive))
	{
		const int32 LastQuote = Value.Len() - 1;
		// When the only quote is the last character, the first and last positions are equal,
		// nothing lies between them, and the value becomes empty.
		Value = FirstQuote < LastQuote ? Value.Mid(FirstQuote + 1, LastQuote - FirstQuote - 1) : FString();
	}
	// A leading slash is what separates a path from a preset name. This runs after unquoting, so
	// the class prefix of a copied reference does not hide the slash.
	if (Value.StartsWith("/", ESearchCase::CaseSensitive))
	{
		Reference.Path = FSoftObjectPath(Value);
	}
	else if (!Value.IsEmpty())
	{
		Reference.PresetId = FName(Value);
	}
	return Reference;
}

// Looks in memory first, so a package that has been created but not yet saved counts as existing;
// only then is the disk asked.
bool DoesAssetPackageExist(const FSoftObjectPath& Path)
{
	const FString Package = Path.GetLongPackageName();
	return !Package.IsEmpty() && (FindPackage(nullptr, Package) || FPackageName::DoesPackageExist(Package));
}

// Returns null on failure with OutMessage and OutFix filled in; on success both texts are left
// alone. OutSource is set only when the returned theme is a copy of another class's object.
// Reporting is left to the caller, which adds what is used instead.
UNorvaSettingsCoreUITheme* ResolveThemeReference(const FNorvaSettingsCoreUIThemeReference& Reference, const FText& Where,
	UObject*& OutSource, FText& OutMessage, FText& OutFix)
{
	OutSource = nullptr;
	const FText Named = ReferenceText(Reference);
	if (!Reference.PresetId.IsNone())
	{
		if (UNorvaSettingsCoreUITheme* Theme = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(Reference.PresetId))
		{
			return Theme;
		}
		OutMessage = FText::Format(LOCTEXT("UnknownPreset", "Norva Settings Core UI: {0} names the preset {1}, which does not exist."), Where, Named);
		OutFix = FText::Format(LOCTEXT("UnknownPresetFix", "Use {0}, or a theme asset's path."), PresetList());
		return nullptr;
	}
	if (Reference.Path.IsNull())
	{
		OutMessage = FText::Format(LOCTEXT("NoTheme", "Norva Settings Core UI: {0} names no theme."), Where);
		OutFix = LOCTEXT("NoThemeFix", "Name a theme asset or a preset.");
		return nullptr;
	}
	UObject* Object = Reference.Path.ResolveObject();
	if (!Object)
	{
		// A native class that left the program takes its assets with it: say which product is gone.
		const FAssetData Asset = IAssetRegistry::GetChecked().GetAssetByObjectPath(Reference.Path);
		const FString ClassPath = Asset.AssetClassPath.ToString();
		// The registry can know an asset whose class is not loaded. Only /Script/ paths, which
		// belong to native classes, are judged here: a class that lives in an asset may simply not
		// be loaded yet.
		if (Asset.IsValid() && ClassPath.StartsWith("/Script/", ESearchCase::CaseSensitive) && !Asset.GetClass())
		{
			OutMessage = FText::Format(LOCTEXT("OwnerGone",
										   "Norva Settings Core UI: {0} names {1}, a theme of a Norva product that is not installed any more (its class {2} is missing)."),
				Where, Named, FText::FromString(ClassPath));
			OutFix = LOCTEXT("OwnerGoneFix",
				"While both products are installed, right-click the theme and choose Duplicate as This Product's Theme, then use the copy; or pick another theme with Use as the Norva UI Theme for All Norva Products.");
			return nullptr;
		}
		// Loading is tried only when the package exists, so a stale path goes straight to the
		// message below without a load attempt.
		if (DoesAssetPackageExist(Reference.Path))
		{
			Object = Reference.Path.TryLoad();
		}
		if (!Object)
		{
			OutMessage = FText::Format(
				LOCTEXT("CannotLoad", "Norva Settings Core UI: {0} names {1}, which cannot be loaded (it may have been renamed or deleted)."), Where, Named);
			OutFix = LOCTEXT("CannotLoadFix", "Pick the theme again (Use as the Norva UI Theme for All Norva Products on its asset), or clear the setting.");
			return nullptr;
		}
	}
	if (UNorvaSettingsCoreUITheme* Theme = Cast<UNorvaSettingsCoreUITheme>(Object))
	{
		return Theme;
	}
	if (IsForeignThemeClass(Object->GetClass()))
	{
		// The copy is a separate transient object: later edits to the source do not reach it until
		// it is resolved again.
		UNorvaSettingsCoreUITheme* Copy = NewObject<UNorvaSettingsCoreUITheme>(GetTransientPackage(), UNorvaSettingsCoreUITheme::StaticClass(), NAME_None, RF_Transient);
		CopyThemeProperties(Object, Copy);
		OutSource = Object;
		return Copy;
	}
	OutMessage = FText::Format(LOCTEXT("NotATheme", "Norva Settings Core UI: {0} names {1}, which is not a Norva UI theme."), Where, Named);
	OutFix = FText::Format(LOCTEXT("NotAThemeFix", "Name a Norva UI theme asset (any Norva product's), or a preset: {0}."), PresetList());
	return nullptr;
}

FNorvaSettingsCoreUIThemeResolution ResolveProjectTheme(const UNorvaSettingsCoreUISettings& Settings, const FString& ConsoleValue,
	const FString& SharedEntry, const FNorvaSettingsCoreUIThemeResolution* Previous)
{
	TArray<FCandidate> Candidates;
	switch (Settings.ThemeSource)
	{
	case ENorvaSettingsCoreUIThemeSource::Preset:
	{
		FCandidate& Candidate = Candidates.AddDefaulted_GetRef();
		// An unset preset means Ember, so this source always has a name to try.
		Candidate.Reference.PresetId = Settings.ThemePreset.IsNone() ? FName("Ember") : Settings.ThemePreset;
		Candidate.Kind = EKind::ProjectSettings;
		Candidate.Where = LOCTEXT("PresetWhere", "Project Settings > Plugins > Norva Settings Core UI > Theme Preset");
		break;
	}
	case ENorvaSettingsCoreUIThemeSource::Asset:
	{
		// An empty asset setting is reported here, before a candidate exists, because the loop
		// below would only describe it as naming no theme.
		if (Settings.Theme.IsNull())
		{
			NorvaSettingsCore::ReportSetupProblem(&Settings, EMessageSeverity::Warning,
				LOCTEXT("NoAsset",
					"Norva Settings Core UI: Theme Source is Asset, but Project Settings > Plugins > Norva Settings Core UI > Theme names no theme, so the built-in Ember theme is used."),
				LOCTEXT("NoAssetFix", "Pick a theme asset in Theme, or set Theme Source to Shared or Preset."));
			return MakeDefaultResolution(EKind::Fallback);
		}
		FCandidate& Candidate = Candidates.AddDefaulted_GetRef();
		Candidate.Reference.Path = Settings.Theme.ToSoftObjectPath();
		Candidate.Kind = EKind::ProjectSettings;
		Candidate.Where = LOCTEXT("AssetWhere", "Project Settings > Plugins > Norva Settings Core UI > Theme");
		break;
	}
	default:
	{
		// The console value goes in first and so wins over the shared entry. If it fails, the loop
		// moves on to that entry.
		const FNorvaSettingsCoreUIThemeReference Console = ParseThemeReference(ConsoleValue);
		if (!Console.NamesNothing())
		{
			// The variable's name is typed by users as it stands, so it is marked as text that is
			// not translated.
			Candidates.Add({Console, EKind::ConsoleValue, FText::AsCultureInvariant(FString("norva.ui.theme")), EMessageSeverity::Warning});
		}
		const FNorvaSettingsCoreUIThemeReference Entry = ParseThemeReference(SharedEntry);
		if (!Entry.NamesNothing())
		{
			Candidates.Add({Entry, EKind::SharedEntry, LOCTEXT("PointerWhere", "The shared Norva UI theme ([NorvaUI] Theme in DefaultGame.ini)"),
				EMessageSeverity::Error});
		}
		break;
	}
	}

	for (int32 Index = 0; Index < Candidates.Num(); ++Index)
	{
		const FCandidate& Candidate = Candidates[Index];
		if (CanReuse(Previous, Candidate))
		{
			return *Previous;
		}
		UObject* Source = nullptr;
		FText Message, Fix;
		if (UNorvaSettingsCoreUITheme* Theme = ResolveThemeReference(Candidate.Reference, Candidate.Where, Source, Message, Fix))
		{
			return {Theme, Source, Candidate.Reference.PresetId, Candidate.Reference.Path, Candidate.Kind};
		}
		// With a bad console value and a shared entry, index 0 of 2 is not the last, so the report
		// says the shared theme takes over; with the console value alone it says Ember.
		const bool bLast = Index == Candidates.Num() - 1;
		const FText Instead = bLast ? LOCTEXT("InsteadEmber", "The built-in Ember theme is used instead.")
									: LOCTEXT("InsteadPointer", "The project's shared theme is used instead.");
		NorvaSettingsCore::ReportSetupProblem(&Settings, Candidate.Severity, FText::Format(LOCTEXT("ProblemInstead", "{0} {1}"), Message, Instead), Fix);
	}
	// Nothing means no reference was given at all, which is not a problem; Fallback means there
	// was one and it failed.
	return MakeDefaultResolution(Candidates.IsEmpty() ? EKind::Nothing : EKind::Fallback);
}

// Walks the target class's properties and looks each up by name in the source. Values without a
// counterpart keep what the target already had, so a theme class with fewer fields still gives a
// complete theme.
void CopyThemeProperties(const UObject* Source, UNorvaSettingsCoreUITheme* Target)
{
	if (!Source || !Target)
	{
		return;
	}
	// Takes the text import's errors in place of the log, since differences between two theme
	// classes are expected.
	FRecordingOutputDevice DroppedErrors;
	for (FProperty* TargetProperty : TFieldRange<FProperty>(UNorvaSettingsCoreUITheme::StaticClass()))
	{
		const FProperty* SourceProperty = Source->GetClass()->FindPropertyByName(TargetProperty->GetFName());
		// Fixed-size arrays of different lengths are skipped whole, because the loop below uses
		// one index for both sides.
		if (!SourceProperty || SourceProperty->ArrayDim != TargetProperty->ArrayDim)
		{
			continue;
		}
		for (int32 Index = 0; Index < TargetProperty->ArrayDim; ++Index)
		{
			const void* From = SourceProperty->ContainerPtrToValuePtr<void>(Source, Index);
			void* To = TargetProperty->ContainerPtrToValuePtr<void>(Target, Index);
			// A copy of the value only between exactly the same C++ type (structures of the same layout);
			// anything else goes through the text form, field by field by name.
			if (TargetProperty->HasSameCppType(SourceProperty))
			{
				TargetProperty->CopySingleValue(To, From);
			}
			else
			{
				TargetProperty->ImportTextValue(SourceProperty->ExportTextValue(From), To, Target, PPF_None, &DroppedErrors);
			}
		}
	}
}
} // namespace NorvaSettingsCoreUI

#undef LOCTEXT_NAMESPACE
