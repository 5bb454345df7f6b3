/*
 * Turns a setting's value and state into the sentences and labelled lines that explain it: what
 * the value did, where it was saved, where it was loaded from and how the setting is defined. The
 * describing functions are chains of early returns, so the order of the checks decides the answer.
 * For effects and saves, passing states such as a pending change come before the type of the
 * binding, and plain storage comes last. The code reads the player view and the save context it is
 * given and keeps no state of its own.
 */
#include "NorvaLabSettingsValueNotes.h"

#include "NorvaLabSettingsNoteContext.h"

#include "Bindings/NorvaSettingBindingBases.h"
#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Definitions/NorvaSetting.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "GameFramework/Actor.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Storage/NorvaSettingsStorageKey.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsValueNotes"

namespace
{
const UNorvaSettingBinding* BindingOf(const UNorvaSetting* Setting) { return Setting ? Setting->GetBinding() : nullptr; }

// Also true for classes derived from T. A missing setting or a missing binding gives false, so
// callers need no null check first.
template <class T>
bool BindingIs(const UNorvaSetting* Setting)
{
	const UNorvaSettingBinding* Binding = BindingOf(Setting);
	return Binding && Binding->IsA<T>();
}

// Both kinds of binding are answered with Enhanced Input's key file instead of the settings
// storage, when saving and when loading.
bool IsKeyBinding(const UNorvaSetting* Setting)
{
	return BindingIs<UNorvaSettingEnhancedInputKeyBinding>(Setting) || BindingIs<UNorvaSettingControlPresetBinding>(Setting);
}

// The broad answer, asked only after the engine and key bindings, which have more exact sentences
// of their own.
bool IsSavedElsewhere(const UNorvaSetting* Setting)
{
	const UNorvaSettingBinding* Binding = BindingOf(Setting);
	return Binding && Binding->IsSavedElsewhere();
}

// True implies that Setting is not null. DescribeEffect and DescribeSaved rely on this when they
// read its ApplyMode straight after the call.
bool HasPendingChange(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	return Setting && NorvaSettingsUI::HasPendingChange(View, Setting);
}

// The options come from the view, not from the setting's own list. A null setting gives an empty
// array.
TArray<FNorvaSettingOption> OptionsOf(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	TArray<FNorvaSettingOption> Options;
	if (Setting)
	{
		View.GetOptions(Setting, Options);
	}
	return Options;
}

// The setting itself judges whether two texts mean the same value, so a different spelling of the
// default can still count as the default.
bool IsAtDefault(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText)
{
	return Setting && Setting->ValuesMatch(ValueText, View.GetDefaultValue(Setting), OptionsOf(View, Setting));
}

/** The settings file's name for the ini storage; the class's name for any other. */
FText NameStorage(UNorvaSettingsStorage* Storage)
{
	// Only the file name is shown, not the folders: a path ending in Config/Player.ini reads
	// Player.ini. Without any storage the name is empty.
	if (UNorvaSettingsIniStorage* Ini = Cast<UNorvaSettingsIniStorage>(Storage))
	{
		return FText::FromString(FPaths::GetCleanFilename(Ini->GetFilePath()));
	}
	return FText::FromString(Storage ? Storage->GetClass()->GetName() : FString());
}

// A null setting reads as shared. The flag chooses between two sets of localization keys, so the
// definition lines and the running notes can be translated separately.
FText ScopeText(const UNorvaSetting* Setting, bool bDefinition)
{
	const bool bPerPlayer = Setting && Setting->Scope == ENorvaSettingScope::PerPlayer;
	if (bDefinition)
	{
		return bPerPlayer ? NSLOCTEXT("NorvaLabSettingsDefinition", "PerPlayer", "Per player") : NSLOCTEXT("NorvaLabSettingsDefinition", "Shared", "Shared");
	}
	return bPerPlayer ? LOCTEXT("PerPlayer", "Per player") : LOCTEXT("Shared", "Shared");
}
} // namespace

// Indexes count from 0 and names from 1: index 0 gives Player 1 and index 1 gives Player 2. A
// negative index also gives Player 1.
FText NorvaLabSettingsValueNotes::GetPlayerName(int32 PlayerIndex)
{
	return FText::Format(LOCTEXT("PlayerName", "Player {0}"), FText::AsNumber(PlayerIndex < 1 ? 1 : PlayerIndex + 1));
}

// Takes off one pair of enclosing quotes: the six characters "High" with its quotes become the
// four characters inside. A missing pin and an empty value both come back as an empty string.
FString NorvaLabSettingsValueNotes::GetPinValue(const FNorvaLabEventRecord& Record, FName PinName)
{
	const FNorvaLabPin* Pin = Record.FindPin(PinName);
	if (!Pin)
	{
		return FString();
	}
	const FString& Value = Pin->Value;
	// The length test keeps a single quote character from counting as both the opening and the
	// closing one, which would ask Mid for -1 characters.
	if (Value.Len() >= 2 && Value.StartsWith(TEXT("\"")) && Value.EndsWith(TEXT("\"")))
	{
		return Value.Mid(1, Value.Len() - 2);
	}
	return Value;
}

// Keeps what follows the last double colon: EMode::Fast gives Fast, and A::B::C gives C. Text
// without one is returned unchanged.
FString NorvaLabSettingsValueNotes::GetEnumValueName(const FString& Text)
{
	FString Left;
	FString Right;
	return Text.Split(TEXT("::"), &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd) ? Right : Text;
}

// Without a setting there is nothing to translate the value, so the raw text is shown.
FText NorvaLabSettingsValueNotes::GetValueDisplay(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText)
{
	return Setting ? Setting->GetValueDisplayText(ValueText, OptionsOf(View, Setting)) : FText::FromString(ValueText);
}

// Unreal leaves the C++ prefix out of a class's name, so it is put back here: A for actors, U for
// the rest. The class named Actor reads AActor.
FString NorvaLabSettingsValueNotes::GetClassDisplayName(const UClass* Class)
{
	if (!Class)
	{
		return FString();
	}
	return FString::Printf(TEXT("%s%s"), Class->IsChildOf(AActor::StaticClass()) ? TEXT("A") : TEXT("U"), *Class->GetName());
}

// The view reports the waiting rows by tag, so the match is made on the tag and not on the
// setting's address.
bool NorvaLabSettingsValueNotes::IsAwaitingConfirmation(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	if (!Setting)
	{
		return false;
	}
	TArray<FNorvaSettingsAwaitingConfirmation> Rows;
	View.GetSettingsAwaitingConfirmation(Rows);
	return Rows.ContainsByPredicate([Setting](const FNorvaSettingsAwaitingConfirmation& Row) { return Row.SettingTag == Setting->Tag; });
}

// The engine's global may hold a full path, a bare name or nothing.
// Saved/Config/GameUserSettings.ini, GameUserSettings and an empty string all end up as
// GameUserSettings.ini.
FText NorvaLabSettingsValueNotes::GetEngineSettingsFileName()
{
	FString Name = FPaths::GetCleanFilename(GGameUserSettingsIni);
	if (Name.IsEmpty())
	{
		Name = TEXT("GameUserSettings");
	}
	if (FPaths::GetExtension(Name).IsEmpty())
	{
		Name += TEXT(".ini");
	}
	return FText::FromString(Name);
}

// Save slots are files with the extension .sav, so a slot called Keys gives Keys.sav. An empty
// text means the name could not be found, and callers then use a sentence that names no file.
FText NorvaLabSettingsValueNotes::GetKeyFileName(const ULocalPlayer* LocalPlayer)
{
	const UEnhancedInputLocalPlayerSubsystem* Input = LocalPlayer ? LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
	const UEnhancedPlayerInput* PlayerInput = Input ? Input->GetPlayerInput() : nullptr;
	if (!PlayerInput)
	{
		return FText();
	}
	return FText::FromString(PlayerInput->GetUserSettingsSaveSlotName() + TEXT(".sav"));
}

// The names match the keys in the [ScalabilityGroups] section, which DescribeSaved quotes. A group
// without a case of its own falls to the landscape name, so a new group needs a case here.
FString NorvaLabSettingsValueNotes::GetScalabilityVariable(ENorvaSettingsScalabilityGroup Group)
{
	switch (Group)
	{
	case ENorvaSettingsScalabilityGroup::ViewDistance: return TEXT("sg.ViewDistanceQuality");
	case ENorvaSettingsScalabilityGroup::AntiAliasing: return TEXT("sg.AntiAliasingQuality");
	case ENorvaSettingsScalabilityGroup::Shadow: return TEXT("sg.ShadowQuality");
	case ENorvaSettingsScalabilityGroup::GlobalIllumination: return TEXT("sg.GlobalIlluminationQuality");
	case ENorvaSettingsScalabilityGroup::Reflection: return TEXT("sg.ReflectionQuality");
	case ENorvaSettingsScalabilityGroup::PostProcess: return TEXT("sg.PostProcessQuality");
	case ENorvaSettingsScalabilityGroup::Texture: return TEXT("sg.TextureQuality");
	case ENorvaSettingsScalabilityGroup::Effects: return TEXT("sg.EffectsQuality");
	case ENorvaSettingsScalabilityGroup::Foliage: return TEXT("sg.FoliageQuality");
	case ENorvaSettingsScalabilityGroup::Shading: return TEXT("sg.ShadingQuality");
	default: return TEXT("sg.LandscapeQuality");
	}
}

// Joins a sentence on the value with one on its effect, such as "Player 1's Volume is 50. It waits
// for Apply." A null setting takes the shared form with an empty name.
FText NorvaLabSettingsValueNotes::DescribeValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	int32 PlayerIndex)
{
	const FText Name = Setting ? View.GetDisplayName(Setting) : FText();
	const FText Value = GetValueDisplay(View, Setting, ValueText);
	const FText Lead = Setting && Setting->Scope == ENorvaSettingScope::PerPlayer
		? FText::Format(LOCTEXT("PlayerValue", "{0}'s {1} is {2}."), GetPlayerName(PlayerIndex), Name, Value)
		: FText::Format(LOCTEXT("SharedValue", "{0} is {1} for every player."), Name, Value);
	return FText::Format(LOCTEXT("LeadAndEffect", "{0} {1}"), Lead, DescribeEffect(View, Setting, ValueText));
}

// The states are tested from the most temporary to the most settled. A pending change has to come
// first, because the later sentences say that the value already took effect.
FText NorvaLabSettingsValueNotes::DescribeEffect(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText)
{
	if (HasPendingChange(View, Setting))
	{
		return Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart
			? LOCTEXT("WaitsForRestart", "Apply saves it, and it takes effect after a restart.")
			: LOCTEXT("WaitsForApply", "It waits for Apply.");
	}
	// Reached only when nothing is pending, so the sentence no longer mentions Apply.
	if (Setting && NorvaSettingsUI::HasUnconfirmedChange(View, Setting))
	{
		return LOCTEXT("TakesEffectAfterRestart", "It takes effect after a restart.");
	}
	if (IsAwaitingConfirmation(View, Setting))
	{
		return LOCTEXT("WaitsForAnswer", "It is in effect until the player keeps it, or it goes back.");
	}
	const UNorvaSettingBinding* Binding = BindingOf(Setting);
	// Tested before the broader binding checks below, whose sentences would leave out the level
	// that was set.
	if (Binding && Binding->IsA<UNorvaSettingScalabilityGroupBinding>())
	{
		return FText::Format(LOCTEXT("GroupEffect", "Scalability group {0} set to {1}."), View.GetDisplayName(Setting),
			GetValueDisplay(View, Setting, ValueText));
	}
	if (const UNorvaSettingEngineBinding* Engine = Cast<UNorvaSettingEngineBinding>(Binding))
	{
		return FText::Format(LOCTEXT("EngineEffect", "Norva Settings set the engine's {0}."), Engine->GetTargetName());
	}
	// A stored binding and a missing binding both pass on to the last sentence: the value is
	// merely kept, and game code has to read it.
	if (Binding && !Binding->IsA<UNorvaSettingStoredBinding>())
	{
		return LOCTEXT("BindingEffect", "Its binding applied it.");
	}
	return LOCTEXT("StoredEffect", "Nothing else changed: your code reads it with Get Setting Value or On Setting Changed.");
}

// A value that is pending or awaiting an answer is reported as not saved before any file is named.
// After that the checks run from the bindings with a known file to the general storage.
FText NorvaLabSettingsValueNotes::DescribeSaved(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext)
{
	if (HasPendingChange(View, Setting))
	{
		return Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart
			? LOCTEXT("NotSavedRestart", "Not saved yet: Apply saves it for the next start.")
			: LOCTEXT("NotSavedApply", "Not saved yet: it waits for Apply.");
	}
	if (IsAwaitingConfirmation(View, Setting))
	{
		return LOCTEXT("NotSavedAnswer", "Not saved yet: it waits for the player to keep it.");
	}
	int32 Level = 0;
	// The exact line is quoted only if the value parses as a level. The shadow group at level 2
	// gives [ScalabilityGroups] sg.ShadowQuality=2; a value that does not parse moves on to the
	// checks below.
	if (const UNorvaSettingScalabilityGroupBinding* Group = Cast<UNorvaSettingScalabilityGroupBinding>(BindingOf(Setting));
		Group && NorvaSettings::ParseQualityLevel(ValueText, Level))
	{
		return FText::Format(LOCTEXT("SavedGroup", "Saved to {0}: [ScalabilityGroups] {1}={2}"), GetEngineSettingsFileName(),
			FText::FromString(GetScalabilityVariable(Group->Group)), FText::FromString(FString::FromInt(Level)));
	}
	if (BindingIs<UNorvaSettingGameUserSettingsBinding>(Setting))
	{
		return FText::Format(LOCTEXT("SavedByEngine", "Saved to {0} by the engine."), GetEngineSettingsFileName());
	}
	if (IsKeyBinding(Setting))
	{
		return DescribeKeysSaved(SaveContext.LocalPlayer);
	}
	if (IsSavedElsewhere(Setting))
	{
		return LOCTEXT("SavedElsewhere", "Not saved by Norva Settings: its binding keeps the value.");
	}
	return DescribeStoredValue(View, Setting, ValueText, SaveContext);
}

// The key is optional in the context and is dereferenced at the end, so its absence is answered
// first. A null storage is left to DescribeStorage.
FText NorvaLabSettingsValueNotes::DescribeStoredValue(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext)
{
	if (!SaveContext.Key)
	{
		return LOCTEXT("NoStorage", "Not saved: Norva Settings has no storage here.");
	}
	const FString EntryName = Setting ? Setting->Tag.ToString() : FString();
	// The cast fails for a null storage as well as for another kind, so the default sentence is
	// given only for an ini file.
	if (UNorvaSettingsIniStorage* Ini = Cast<UNorvaSettingsIniStorage>(SaveContext.Storage); Ini && IsAtDefault(View, Setting, ValueText))
	{
		// The file keeps only values that differ from the collection's defaults.
		return FText::Format(LOCTEXT("SavedIniDefault", "Saved to {0}: [{1}] leaves out {2}, which is at its default."), NameStorage(Ini),
			FText::FromString(SaveContext.Key->GetSectionName()), FText::FromString(EntryName));
	}
	return DescribeStorage(SaveContext.Storage, *SaveContext.Key, EntryName, ValueText);
}

// An ini storage is described by its section and a memory storage as not saved. Any other class is
// described by its own name and the full key text, since its layout is not known here.
FText NorvaLabSettingsValueNotes::DescribeStorage(UNorvaSettingsStorage* Storage, const FNorvaSettingsStorageKey& Key, const FString& EntryName,
	const FString& EntryValue)
{
	if (!Storage)
	{
		return LOCTEXT("NoStorage", "Not saved: Norva Settings has no storage here.");
	}
	if (Storage->IsA<UNorvaSettingsIniStorage>())
	{
		return FText::Format(LOCTEXT("SavedIni", "Saved to {0}: [{1}] {2}={3}"), NameStorage(Storage), FText::FromString(Key.GetSectionName()),
			FText::FromString(EntryName), FText::FromString(EntryValue));
	}
	if (Storage->IsA<UNorvaSettingsMemoryStorage>())
	{
		return LOCTEXT("SavedMemory", "Not saved: the storage in use keeps values in memory only.");
	}
	return FText::Format(LOCTEXT("SavedStorage", "Saved through {0}: {1} {2}={3}"), NameStorage(Storage), FText::FromString(Key.GetKeyText()),
		FText::FromString(EntryName), FText::FromString(EntryValue));
}

FText NorvaLabSettingsValueNotes::DescribeKeysSaved(const ULocalPlayer* LocalPlayer)
{
	const FText File = GetKeyFileName(LocalPlayer);
	return File.IsEmpty() ? LOCTEXT("SavedKeysNoFile", "Saved by Enhanced Input in the player's key file.")
						  : FText::Format(LOCTEXT("SavedKeys", "Saved by Enhanced Input: {0}"), File);
}

// The counterpart of DescribeSaved for the start of the game. It tests the bindings in a similar
// order but skips the pending and confirmation states, which belong to changes made while running.
FText NorvaLabSettingsValueNotes::DescribeLoaded(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting, const FString& ValueText,
	const FNorvaLabSettingsSaveContext& SaveContext)
{
	if (BindingIs<UNorvaSettingGameUserSettingsBinding>(Setting))
	{
		return FText::Format(LOCTEXT("LoadedByEngine", "Loaded by the engine from {0}."), GetEngineSettingsFileName());
	}
	if (IsKeyBinding(Setting))
	{
		const FText File = GetKeyFileName(SaveContext.LocalPlayer);
		return File.IsEmpty() ? LOCTEXT("LoadedKeysNoFile", "Loaded by Enhanced Input from the player's key file.")
							  : FText::Format(LOCTEXT("LoadedKeys", "Loaded by Enhanced Input from {0}."), File);
	}
	if (IsSavedElsewhere(Setting))
	{
		return LOCTEXT("LoadedElsewhere", "Not loaded by Norva Settings: its binding keeps the value.");
	}
	// Must stay ahead of the type checks below, which call into the storage.
	if (!SaveContext.Storage)
	{
		return LOCTEXT("LoadedNoStorage", "Not loaded: Norva Settings has no storage here.");
	}
	if (SaveContext.Storage->IsA<UNorvaSettingsMemoryStorage>())
	{
		return LOCTEXT("LoadedMemory", "Not loaded: the storage in use keeps values in memory only, so each start begins at the defaults.");
	}
	const FText Source = NameStorage(SaveContext.Storage);
	// Comes before the sentences that claim a load, because a value at its default is described as
	// coming from the collection and not from the file.
	if (IsAtDefault(View, Setting, ValueText))
	{
		return FText::Format(LOCTEXT("LoadedDefault", "Not in {0}: at its default, which the collection gives at start."), Source);
	}
	if (SaveContext.Storage->IsA<UNorvaSettingsIniStorage>())
	{
		return FText::Format(LOCTEXT("LoadedIni", "Loaded from {0} at start, before the first map."), Source);
	}
	return FText::Format(LOCTEXT("LoadedStorage", "Loaded through {0} at start, before the first map."), Source);
}

// Describes the first setting in full and only counts the others. With three settings, "Saved to
// GameUserSettings.ini by the engine." becomes "Saved to GameUserSettings.ini by the engine and 2
// more". An empty list, or a null first entry, gives an empty text.
FText NorvaLabSettingsValueNotes::DescribeSavedFirstAndMore(const FNorvaSettingsPlayerView& View, const TArray<UNorvaSetting*>& Settings,
	const FNorvaLabSettingsNoteContext& NoteContext)
{
	const UNorvaSetting* First = Settings.Num() > 0 ? Settings[0] : nullptr;
	if (!First)
	{
		return FText();
	}
	FString Value;
	View.GetValue(First, Value);
	const FNorvaSettingsModel* Model = View.FindModelForSetting(First);
	FNorvaLabSettingsSaveContext SaveContext;
	SaveContext.Storage = NoteContext.Storage;
	// Borrowed from the model's own configuration, so the context must not be kept beyond the
	// model. A setting without a model leaves the key null, which DescribeStoredValue answers.
	SaveContext.Key = Model ? &Model->GetConfig().StorageKey : nullptr;
	SaveContext.LocalPlayer = NoteContext.LocalPlayer;
	const FText Sentence = DescribeSaved(View, First, Value, SaveContext);
	if (Settings.Num() == 1)
	{
		return Sentence;
	}
	FString Text = Sentence.ToString();
	// Checked and not assumed, since a sentence may end without a full stop, for example after a
	// quoted ini value or in a translation.
	if (Text.EndsWith(TEXT(".")))
	{
		Text.LeftChopInline(1);
	}
	return FText::Format(NSLOCTEXT("NorvaLabSettingsNotes", "SavedFirstAndMore", "{0} and {1} more"), FText::FromString(Text),
		FText::AsNumber(Settings.Num() - 1));
}

// Gives a short line such as "Per player · on Apply". A null setting reads as shared and at once.
FText NorvaLabSettingsValueNotes::GetScopeLine(const UNorvaSetting* Setting)
{
	const ENorvaSettingApplyMode Mode = Setting ? Setting->ApplyMode : ENorvaSettingApplyMode::Immediate;
	const FText When = Mode == ENorvaSettingApplyMode::OnApply ? LOCTEXT("OnApply", "on Apply")
		: Mode == ENorvaSettingApplyMode::RequiresRestart	   ? LOCTEXT("AfterRestart", "after a restart")
															   : LOCTEXT("AtOnce", "at once");
	return FText::Format(LOCTEXT("ScopeLine", "{0} \u00B7 {1}"), ScopeText(Setting, false), When);
}

// Appends to the lines already present, in the order they are to be read. A null setting adds
// nothing.
void NorvaLabSettingsValueNotes::AddDefinitionLines(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting,
	TArray<FNorvaLabNoteLine>& InOutLines)
{
	if (!Setting)
	{
		return;
	}
	// The third argument marks identifiers such as tags and class names, and the fourth is set for
	// the name and the description alone.
	const auto Add = [&InOutLines](FText Label, FText Value, bool bMono, bool bPanelScreenOnly) {
		FNorvaLabNoteLine Line;
		Line.Label = MoveTemp(Label);
		Line.Value = MoveTemp(Value);
		Line.bMono = bMono;
		Line.bPanelScreenOnly = bPanelScreenOnly;
		InOutLines.Add(MoveTemp(Line));
	};
	const TArray<FNorvaSettingOption> Options = OptionsOf(View, Setting);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Tag", "Tag"), FText::FromString(Setting->Tag.ToString()), true, false);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Name", "Name"), View.GetDisplayName(Setting), false, true);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Description", "Description"), View.GetDescription(Setting), false, true);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Kind", "Kind"), Setting->GetKindName(), false, false);
	// A setting without options gets no such line, instead of an empty one.
	if (Options.Num() > 0)
	{
		const FString Separator = NSLOCTEXT("NorvaLabSettingsDefinition", "OptionSeparator", ", ").ToString();
		FString Joined;
		for (const FNorvaSettingOption& Option : Options)
		{
			if (!Joined.IsEmpty())
			{
				Joined += Separator;
			}
			// An option without a display name is listed by its Id, so the list has no blank
			// entries.
			Joined += Option.DisplayName.IsEmpty() ? Option.Id.ToString() : Option.DisplayName.ToString();
		}
		Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Options", "Options"), FText::FromString(Joined), false, false);
	}
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Default", "Default"), Setting->GetValueDisplayText(View.GetDefaultValue(Setting), Options), false,
		false);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Scope", "Scope"), ScopeText(Setting, true), false, false);
	const FText Mode = Setting->ApplyMode == ENorvaSettingApplyMode::OnApply ? NSLOCTEXT("NorvaLabSettingsDefinition", "OnApply", "On Apply")
		: Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart	  ? NSLOCTEXT("NorvaLabSettingsDefinition", "AfterRestart", "After a restart")
																		  : NSLOCTEXT("NorvaLabSettingsDefinition", "AtOnce", "At once");
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "ApplyMode", "Apply Mode"), Mode, false, false);
	const UNorvaSettingBinding* Binding = Setting->GetBinding();
	// The value is marked as an identifier only when a class is named; the word "none" is ordinary
	// text.
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "Binding", "Binding"),
		Binding ? FText::FromString(GetClassDisplayName(Binding->GetClass())) : NSLOCTEXT("NorvaLabSettingsDefinition", "NoBinding", "none"), Binding != nullptr,
		false);
	// Asks the screen's class default object, so no settings screen has to be open for the lookup.
	const UClass* RowClass = GetDefault<UNorvaSettingsScreen>()->GetRowClassFor(Setting);
	Add(NSLOCTEXT("NorvaLabSettingsDefinition", "RowClass", "Row Class"),
		RowClass ? FText::FromString(GetClassDisplayName(RowClass)) : NSLOCTEXT("NorvaLabSettingsDefinition", "NoRow", "none"), RowClass != nullptr, false);
}

#undef LOCTEXT_NAMESPACE
