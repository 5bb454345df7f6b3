/*
 * Builds the player's controls list from Enhanced Input's registered mapping contexts and the
 * active key profile, and decides when changes are announced and saved. CollectContextUses orders
 * the contexts, BuildSummaries folds their mappings into one summary per mapping name, and
 * BuildRow turns a summary into a row. Summaries are not cached, so each query sees the current
 * settings. RegisterMappingContexts has to supply the settings object before rows or Refresh have
 * anything to work on. BatchDepth holds back change broadcasts and SaveSuspendCount holds back
 * saves, each until its count returns to zero.
 */
#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "PlayerMappableKeySettings.h"

#include "Algo/Sort.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsControls"

namespace
{

constexpr ENorvaSettingsKeyColumn Columns[] = {ENorvaSettingsKeyColumn::KeyboardMouse, ENorvaSettingsKeyColumn::Gamepad};

const UNorvaSettingsProjectSettings* Project() { return UNorvaSettingsProjectSettings::Get(); }

UEnhancedInputLocalPlayerSubsystem* EnhancedInputOf(const ULocalPlayer* Player)
{
	return Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
}

void ReportWarning(const UObject* Context, const FText& Message, const FText& Fix)
{
	NorvaSettingsCore::ReportSetupProblem(Context, EMessageSeverity::Warning, Message, Fix);
}
} // namespace

// Works in both directions, so applying the same swap twice gives back the first key:
// Gamepad_LeftX becomes Gamepad_RightX and then Gamepad_LeftX again. A key in no pair comes back
// unchanged.
FKey NorvaSettings::SwapKey(ENorvaSettingsKeySwap Swap, const FKey& Key)
{
	static const TArray<TPair<FKey, FKey>> StickPairs = {
		{EKeys::Gamepad_Left2D, EKeys::Gamepad_Right2D},
		{EKeys::Gamepad_LeftX, EKeys::Gamepad_RightX},
		{EKeys::Gamepad_LeftY, EKeys::Gamepad_RightY},
		{EKeys::Gamepad_LeftStick_Up, EKeys::Gamepad_RightStick_Up},
		{EKeys::Gamepad_LeftStick_Down, EKeys::Gamepad_RightStick_Down},
		{EKeys::Gamepad_LeftStick_Left, EKeys::Gamepad_RightStick_Left},
		{EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_RightStick_Right},
		{EKeys::Gamepad_LeftThumbstick, EKeys::Gamepad_RightThumbstick},
	};
	static const TArray<TPair<FKey, FKey>> ShoulderPairs = {
		{EKeys::Gamepad_LeftShoulder, EKeys::Gamepad_RightShoulder},
		{EKeys::Gamepad_LeftTrigger, EKeys::Gamepad_RightTrigger},
		{EKeys::Gamepad_LeftTriggerAxis, EKeys::Gamepad_RightTriggerAxis},
	};
	for (const auto& [A, B] : Swap == ENorvaSettingsKeySwap::Sticks ? StickPairs : ShoulderPairs)
	{
		if (Key == A)
		{
			return B;
		}
		if (Key == B)
		{
			return A;
		}
	}
	return Key;
}

// With a player mapping and one key per context, only the player's keys count: a row moved from F
// to G uses G and leaves F free. Without a player mapping, or with several keys per context, the
// context keys are still in use and are added.
TArray<FKey> FNorvaSettingsColumnSummary::GetUsedKeys() const
{
	TArray<FKey> Keys = CurrentKeys;
	if (PlayerMappingCount == 0 || MaxKeysPerContext >= 2)
	{
		for (const FKey& Key : ContextKeys)
		{
			Keys.AddUnique(Key);
		}
	}
	return Keys;
}

bool FNorvaSettingsMappingSummary::SharesGroupWith(const TArray<FName>& Groups) const
{
	return ConflictGroups.ContainsByPredicate([&](FName G) { return Groups.Contains(G); });
}

int32 NorvaSettings::FindSummary(const TArray<FNorvaSettingsMappingSummary>& Summaries, FName MappingName)
{
	for (int32 I = 0; I < Summaries.Num(); ++I)
	{
		if (Summaries[I].MappingName == MappingName)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

TArray<FKey> NorvaSettings::GetReservedKeys()
{
	TArray<FKey> Keys = Project()->ReservedKeys;
	bool bF11TogglesFullscreen = false;
	// The engine toggles full screen on F11 before any game input sees it.
	if (GConfig && GConfig->GetBool("/Script/Engine.InputSettings", "bF11TogglesFullscreen", bF11TogglesFullscreen, GInputIni) &&
		bF11TogglesFullscreen)
	{
		Keys.AddUnique(EKeys::F11);
	}
	return Keys;
}

// Looks only at the project's contexts, in their listed order, and loads them if necessary. The
// first player-mappable match wins; OutKey is left untouched when the result is false.
bool NorvaSettings::FindMappingDefaultKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey& OutKey)
{
	for (const FNorvaSettingsMappingContextEntry& Entry : Project()->MappingContexts)
	{
		const UInputMappingContext* Context = Cast<UInputMappingContext>(Entry.Context.ToSoftObjectPath().TryLoad());
		if (!Context)
		{
			continue;
		}
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			if (Mapping.IsPlayerMappable() && Mapping.GetMappingName() == MappingName && IsRowKey(Mapping.Key) &&
				GetKeyColumn(Mapping.Key) == Column)
			{
				OutKey = Mapping.Key;
				return true;
			}
		}
	}
	return false;
}

FNorvaSettingsControls::FNorvaSettingsControls(ULocalPlayer* InLocalPlayer) : LocalPlayer(InLocalPlayer) {}

bool FNorvaSettingsControls::IsReady() const { return UserSettings.IsValid(); }

FString FNorvaSettingsControls::GetActiveProfileId() const
{
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	return Settings ? Settings->GetActiveKeyProfileId() : FString();
}

// The order decides which context supplies a row's design default and where the row appears:
// configured contexts first in project order, then the other registered ones by path. Empty when
// there are no user settings.
TArray<FNorvaSettingsContextUse> FNorvaSettingsControls::CollectContextUses() const
{
	TArray<FNorvaSettingsContextUse> Uses;
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return Uses;
	}
	TArray<UInputMappingContext*> Registered;
	for (const TObjectPtr<UInputMappingContext>& Context : Settings->GetRegisteredInputMappingContexts())
	{
		if (Context)
		{
			Registered.Add(Context.Get());
		}
	}
	auto IsUsed = [&](const UInputMappingContext* Context) {
		return Uses.ContainsByPredicate([&](const FNorvaSettingsContextUse& Use) { return Use.Context == Context; });
	};
	for (const FNorvaSettingsMappingContextEntry& Entry : Project()->MappingContexts)
	{
		// Only what is loaded already: collecting never loads.
		UInputMappingContext* Context = Cast<UInputMappingContext>(Entry.Context.ToSoftObjectPath().ResolveObject());
		// A configured context must also be registered to count. If it is listed twice, the first
		// entry's conflict group is kept.
		if (Context && !IsUsed(Context) && Registered.Contains(Context))
		{
			Uses.Add({Context, Entry.ConflictGroup});
		}
	}
	TArray<UInputMappingContext*> Others;
	for (UInputMappingContext* Context : Registered)
	{
		if (!IsUsed(Context))
		{
			Others.AddUnique(Context);
		}
	}
	// Sorting by path keeps the row order independent of the order in which contexts were
	// registered.
	Algo::StableSort(Others, [](const UInputMappingContext* A, const UInputMappingContext* B) {
		return A->GetPathName().Compare(B->GetPathName(), ESearchCase::IgnoreCase) < 0;
	});
	for (UInputMappingContext* Context : Others)
	{
		// Contexts without a project entry share the None group, so their rows can conflict with
		// one another and with entries whose group is None.
		Uses.Add({Context, NAME_None});
	}
	return Uses;
}

// Folds each mapping name into one summary with a keyboard and a gamepad column. Context mappings
// come first because they create the summaries; the profile pass then only fills in existing ones,
// so a profile row without a context mapping is not shown.
TArray<FNorvaSettingsMappingSummary> FNorvaSettingsControls::BuildSummaries() const
{
	TArray<FNorvaSettingsMappingSummary> Summaries;
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return Summaries;
	}
	const FString ProfileId = Settings->GetActiveKeyProfileId();

	// 1-4: the contexts' mappings, in context order.
	for (const FNorvaSettingsContextUse& Use : CollectContextUses())
	{
		// Counted afresh for each context, one map per column, so that the same name in two
		// contexts isn't mistaken for several keys in one.
		TMap<FName, int32> CountsInContext[2];
		for (const FEnhancedActionKeyMapping& Mapping : Use.Context->GetMappingsForProfile(ProfileId))
		{
			const UPlayerMappableKeySettings* KeySettings = Mapping.GetPlayerMappableKeySettings();
			const FName Name = Mapping.GetMappingName();
			if (!KeySettings || Name.IsNone() || !NorvaSettings::IsRowKey(Mapping.Key))
			{
				continue;
			}
			const ENorvaSettingsKeyColumn Column = NorvaSettings::GetKeyColumn(Mapping.Key);
			int32 Index = NorvaSettings::FindSummary(Summaries, Name);
			if (Index == INDEX_NONE)
			{
				Index = Summaries.Num();
				Summaries.AddDefaulted_GetRef().MappingName = Name;
			}
			// Taken only after the possible append above, since growing the array would invalidate
			// an earlier reference.
			FNorvaSettingsMappingSummary& Summary = Summaries[Index];
			if (Summary.DisplayName.IsEmpty())
			{
				Summary.DisplayName = KeySettings->DisplayName;
			}
			if (Summary.DisplayCategory.IsEmpty())
			{
				Summary.DisplayCategory = KeySettings->DisplayCategory;
			}
			if (!Summary.Action)
			{
				Summary.Action = Mapping.Action.Get();
			}
			Summary.ConflictGroups.AddUnique(Use.ConflictGroup);
			FNorvaSettingsColumnSummary& ColumnSummary = Summary.Column(Column);
			ColumnSummary.ContextKeys.AddUnique(Mapping.Key);
			// W, A, S and D under one name in one context raise MaxKeysPerContext to 4, while one
			// key in each of two contexts leaves it at 1.
			const int32 CountHere = ++CountsInContext[int32(Column)].FindOrAdd(Name);
			ColumnSummary.MaxKeysPerContext = FMath::Max(ColumnSummary.MaxKeysPerContext, CountHere);
			// The first key met becomes the design default and decides whether the column is
			// analog. After that, only a context's first key for the name is compared with it: F
			// in one context and G in the next sets bDefaultsDiffer, but a second key in the same
			// context does not.
			if (!ColumnSummary.ContextKey.IsValid())
			{
				ColumnSummary.ContextKey = Mapping.Key;
				ColumnSummary.bAnalog = Mapping.Key.IsAnalog();
			}
			else if (CountHere == 1 && Mapping.Key != ColumnSummary.ContextKey)
			{
				ColumnSummary.bDefaultsDiffer = true;
			}
		}
	}

	// 5-6: names, and the active profile's player mappings.
	const UEnhancedPlayerMappableKeyProfile* Profile = Settings->GetActiveKeyProfile();
	for (FNorvaSettingsMappingSummary& Summary : Summaries)
	{
		if (Summary.DisplayName.IsEmpty())
		{
			Summary.bNoDisplayName = true;
			Summary.DisplayName = Summary.Action && !Summary.Action->ActionDescription.IsEmpty() ? Summary.Action->ActionDescription
																									: FText::FromName(Summary.MappingName);
		}
		const FKeyMappingRow* Row = Profile ? Profile->FindKeyMappingRow(Summary.MappingName) : nullptr;
		if (!Row)
		{
			continue;
		}
		for (const FPlayerKeyMapping& PlayerMapping : Row->Mappings)
		{
			// The default key picks the column, so a mapping stays in place even if its current
			// key is empty or of another kind. The current key decides only when there is no valid
			// default.
			const FKey ColumnKey = PlayerMapping.GetDefaultKey().IsValid() ? PlayerMapping.GetDefaultKey() : PlayerMapping.GetCurrentKey();
			if (!NorvaSettings::IsRowKey(ColumnKey))
			{
				continue;
			}
			FNorvaSettingsColumnSummary& ColumnSummary = Summary.Column(NorvaSettings::GetKeyColumn(ColumnKey));
			// The first player mapping in the column supplies the slot, device and current key.
			// Later ones only raise the count, which makes the column read-only, and add their
			// keys.
			if (ColumnSummary.PlayerMappingCount++ == 0)
			{
				ColumnSummary.Slot = PlayerMapping.GetSlot();
				ColumnSummary.HardwareDeviceId = PlayerMapping.GetHardwareDeviceId();
				ColumnSummary.CurrentKey = PlayerMapping.GetCurrentKey();
			}
			ColumnSummary.CurrentKeys.AddUnique(PlayerMapping.GetCurrentKey());
		}
	}

	// 7: grouped by category, categories in order of first occurrence.
	TArray<FString> Categories;
	// Numbers categories by first appearance, ignoring case: Move, Look, move gives 0, 1, 0.
	auto CategoryIndex = [&](const FNorvaSettingsMappingSummary& Summary) {
		const FString Category = Summary.DisplayCategory.ToString();
		const int32 Known = Categories.IndexOfByPredicate([&](const FString& Seen) { return Seen.Equals(Category, ESearchCase::IgnoreCase); });
		return Known != INDEX_NONE ? Known : Categories.Add(Category);
	};
	TArray<TPair<int32, int32>> Order;
	for (int32 I = 0; I < Summaries.Num(); ++I)
	{
		Order.Add({CategoryIndex(Summaries[I]), I});
	}
	// A stable sort on the category number alone keeps context order within each category.
	Algo::StableSort(Order, [](const auto& A, const auto& B) { return A.Key < B.Key; });
	TArray<FNorvaSettingsMappingSummary> Sorted;
	for (const auto& [Category, Index] : Order)
	{
		// Each index occurs once in Order, so every summary is moved exactly once. Summaries must
		// not be read after this loop.
		Sorted.Add(MoveTemp(Summaries[Index]));
	}

	// 8: display keys; layout matching moves keyboard ones.
	for (FNorvaSettingsMappingSummary& Summary : Sorted)
	{
		for (FNorvaSettingsColumnSummary& Column : Summary.Columns)
		{
			Column.DisplayKey = Column.ContextKey;
		}
	}
	ApplyLayoutDisplayKeys(Sorted);
	return Sorted;
}

// Finds the first mapping on the key that players cannot remap, in any context of the given
// groups. OutAction may be null and is written only on a match; the action it receives can itself
// be null.
bool FNorvaSettingsControls::FindFixedMapping(const TArray<FName>& ConflictGroups, const FKey& Key, const UInputAction** OutAction) const
{
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return false;
	}
	for (const FNorvaSettingsContextUse& Use : CollectContextUses())
	{
		if (!ConflictGroups.Contains(Use.ConflictGroup))
		{
			continue;
		}
		for (const FEnhancedActionKeyMapping& Mapping : Use.Context->GetMappingsForProfile(Settings->GetActiveKeyProfileId()))
		{
			if (Mapping.Key.GetFName() == Key.GetFName() && !Mapping.IsPlayerMappable())
			{
				if (OutAction)
				{
					*OutAction = Mapping.Action.Get();
				}
				return true;
			}
		}
	}
	return false;
}

namespace
{
FText ActionNameOrAnother(const UInputAction* Action)
{
	return Action && !Action->ActionDescription.IsEmpty() ? Action->ActionDescription : LOCTEXT("AnotherAction", "another action");
}
} // namespace

// Index must be valid in Summaries. The whole list is needed because SharedWith is found by
// comparing this row with the others.
FNorvaSettingsControlRow FNorvaSettingsControls::BuildRow(const TArray<FNorvaSettingsMappingSummary>& Summaries, int32 Index) const
{
	const FNorvaSettingsMappingSummary& Summary = Summaries[Index];
	FNorvaSettingsControlRow Row;
	Row.MappingName = Summary.MappingName;
	Row.DisplayName = Summary.DisplayName;
	Row.DisplayCategory = Summary.DisplayCategory.IsEmpty() ? LOCTEXT("GeneralCategory", "General") : Summary.DisplayCategory;
	Row.Action = Summary.Action;
	const TArray<FKey> Reserved = NorvaSettings::GetReservedKeys();

	for (const ENorvaSettingsKeyColumn Column : Columns)
	{
		const FNorvaSettingsColumnSummary& C = Summary.Column(Column);
		FNorvaSettingsKeySlot& Slot = Column == ENorvaSettingsKeyColumn::Gamepad ? Row.Gamepad : Row.KeyboardMouse;
		Slot.bAvailable = C.ContextKey.IsValid();
		// Read-only under the same conditions that make IsRebindable false, except that an empty
		// column counts as unavailable instead.
		Slot.bReadOnly = Slot.bAvailable && !(!C.bAnalog && C.MaxKeysPerContext <= 1 && C.PlayerMappingCount == 1);
		Slot.CurrentKey = C.PlayerMappingCount >= 1 ? C.CurrentKey : C.ContextKey;
		if (Column == ENorvaSettingsKeyColumn::Gamepad)
		{
			// The expected key is the design default after the desired swaps. With the shoulder
			// swap on, a default of Gamepad_LeftShoulder expects Gamepad_RightShoulder: having
			// that key is not a customization, while still having the left one is.
			FKey Expected = C.ContextKey;
			for (const ENorvaSettingsKeySwap Swap : {ENorvaSettingsKeySwap::Sticks, ENorvaSettingsKeySwap::ShoulderButtons})
			{
				if (DesiredSwaps[int32(Swap)])
				{
					Expected = NorvaSettings::SwapKey(Swap, Expected);
				}
			}
			Slot.DefaultKey = C.ContextKey;
			Slot.bCustomized = Slot.CurrentKey != Expected;
			if (Expected != C.ContextKey && Slot.CurrentKey == Expected)
			{
				// No key is in both the stick and shoulder pairs, so at most one swap can have
				// moved it and testing the sticks is enough.
				const bool bSticksMove = DesiredSwaps[int32(ENorvaSettingsKeySwap::Sticks)] &&
					NorvaSettings::SwapKey(ENorvaSettingsKeySwap::Sticks, C.ContextKey) != C.ContextKey;
				Slot.MovedBy = bSticksMove ? ENorvaSettingsKeyMove::SwapSticks : ENorvaSettingsKeyMove::SwapShoulderButtons;
			}
		}
		else
		{
			const FKey Expected = C.DisplayKey.IsValid() ? C.DisplayKey : C.ContextKey;
			Slot.DefaultKey = Expected;
			// Both the layout-matched key and the plain context key count as uncustomized, so a
			// row that layout matching has not moved is not shown as the player's own change.
			Slot.bCustomized = Slot.CurrentKey != Expected && Slot.CurrentKey != C.ContextKey;
			Slot.MovedBy = Expected != C.ContextKey && Slot.CurrentKey == Expected ? ENorvaSettingsKeyMove::KeyboardLayout
																				   : ENorvaSettingsKeyMove::None;
			Slot.bNotOnKeyboard = Slot.bAvailable && !NorvaSettingsCore::IsKeyOnCurrentLayout(Slot.CurrentKey);
		}
		if (!Slot.bAvailable)
		{
			continue;
		}
		for (int32 Other = 0; Other < Summaries.Num(); ++Other)
		{
			const FNorvaSettingsColumnSummary& O = Summaries[Other].Column(Column);
			if (Other != Index && O.ContextKey.IsValid() && O.GetUsedKeys().Contains(Slot.CurrentKey) &&
				Summaries[Other].SharesGroupWith(Summary.ConflictGroups))
			{
				Slot.SharedWith.Add(Summaries[Other].DisplayName);
			}
		}
		const UInputAction* FixedAction = nullptr;
		// Reserved keys are left out here, so a fixed mapping on one is not listed as sharing the
		// key.
		if (!Reserved.Contains(Slot.CurrentKey) && FindFixedMapping(Summary.ConflictGroups, Slot.CurrentKey, &FixedAction))
		{
			Slot.SharedWith.Add(ActionNameOrAnother(FixedAction));
		}
	}
	return Row;
}

// Rows are returned whether or not problems are reported. Warnings need bReportProblems and user
// settings; before those exist, an empty list is normal and not a setup mistake.
TArray<FNorvaSettingsControlRow> FNorvaSettingsControls::GetControlRows(bool bReportProblems) const
{
	const TArray<FNorvaSettingsMappingSummary> Summaries = BuildSummaries();
	TArray<FNorvaSettingsControlRow> Rows;
	for (int32 I = 0; I < Summaries.Num(); ++I)
	{
		Rows.Add(BuildRow(Summaries, I));
	}
	if (!bReportProblems || !IsReady())
	{
		return Rows;
	}
	const UObject* ProjectObject = Project();
	// Tells apart two causes of an empty list: no registered context at all, or contexts without a
	// single player-mappable key.
	if (CollectContextUses().IsEmpty())
	{
		ReportWarning(ProjectObject,
			LOCTEXT("NoContexts", "Norva Settings: no mapping context is registered with the player's Enhanced Input settings, so the controls list is empty."),
			LOCTEXT("NoContextsFix", "Add your mapping contexts in Project Settings > Plugins > Norva Settings > Mapping Contexts."));
	}
	else if (Summaries.IsEmpty())
	{
		ReportWarning(ProjectObject,
			LOCTEXT("NoMappable", "Norva Settings: the registered mapping contexts have no player-mappable key, so the controls list is empty."),
			LOCTEXT("NoMappableFix", "Give the input actions (or the mappings) Player Mappable Key Settings with a unique Name."));
	}
	for (const FNorvaSettingsMappingSummary& Summary : Summaries)
	{
		const FText Name = FText::FromName(Summary.MappingName);
		if (Summary.bNoDisplayName)
		{
			ReportWarning(Summary.Action,
				FText::Format(LOCTEXT("NoDisplayName", "Norva Settings: the player-mappable key {0} has no Display Name, so the controls list shows its action's description or its name."), Name),
				LOCTEXT("NoDisplayNameFix", "Fill in Display Name in the Player Mappable Key Settings."));
		}
		for (const FNorvaSettingsColumnSummary& Column : Summary.Columns)
		{
			if (Column.MaxKeysPerContext > 1)
			{
				ReportWarning(Summary.Action,
					FText::Format(LOCTEXT("Composite", "Norva Settings: several keys of one kind share the player-mappable name {0} (for example W, A, S and D of one move action). Enhanced Input then gives each of those keys the modifiers of all of them, so every key moves in every direction. The row is read-only."), Name),
					LOCTEXT("CompositeFix", "Give each of those mappings its own Player Mappable Key Settings (Setting Behavior: Override Settings) with a unique Name, such as Move Forward and Move Back."));
			}
			if (Column.bDefaultsDiffer)
			{
				ReportWarning(Summary.Action,
					FText::Format(LOCTEXT("DefaultsDiffer", "Norva Settings: the player-mappable name {0} has different default keys in two mapping contexts; Enhanced Input keeps the default of the context registered last."), Name),
					LOCTEXT("DefaultsDifferFix", "Use the same default key in both contexts, or give the mappings different Names."));
			}
		}
	}
	return Rows;
}

bool FNorvaSettingsControls::FindControlRow(FName MappingName, FNorvaSettingsControlRow& OutRow) const
{
	const TArray<FNorvaSettingsMappingSummary> Summaries = BuildSummaries();
	const int32 Index = NorvaSettings::FindSummary(Summaries, MappingName);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	OutRow = BuildRow(Summaries, Index);
	return true;
}

// Tries three sources and stops at the first that yields a key: the player's current keys from the
// summaries, then the keys Enhanced Input has mapped to the action right now, then the defaults
// written in the contexts. The later steps cover actions that are not player-mappable or whose
// context is not active.
TArray<FKey> FNorvaSettingsControls::GetKeysForAction(const UInputAction* Action, ENorvaSettingsKeyColumn Column) const
{
	TArray<FKey> Keys;
	if (!Action || !IsReady())
	{
		return Keys;
	}
	for (const FNorvaSettingsMappingSummary& Summary : BuildSummaries())
	{
		const FNorvaSettingsColumnSummary& C = Summary.Column(Column);
		if (Summary.Action == Action && C.ContextKey.IsValid() && C.CurrentKey.IsValid())
		{
			Keys.AddUnique(C.CurrentKey);
		}
	}
	if (!Keys.IsEmpty())
	{
		return Keys;
	}
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = EnhancedInputOf(LocalPlayer.Get());
	if (Subsystem && Subsystem->GetPlayerInput())
	{
		for (const FKey& Key : Subsystem->QueryKeysMappedToAction(Action))
		{
			if (NorvaSettings::IsRowKey(Key) && NorvaSettings::GetKeyColumn(Key) == Column)
			{
				Keys.AddUnique(Key);
			}
		}
		if (!Keys.IsEmpty())
		{
			return Keys;
		}
	}
	TArray<const UInputMappingContext*> Contexts;
	for (const FNorvaSettingsContextUse& Use : CollectContextUses())
	{
		Contexts.AddUnique(Use.Context);
	}
	// Configured contexts are loaded here even if they aren't registered, so this last step can
	// block on loading.
	for (const FNorvaSettingsMappingContextEntry& Entry : Project()->MappingContexts)
	{
		if (const UInputMappingContext* Context = Cast<UInputMappingContext>(Entry.Context.ToSoftObjectPath().TryLoad()))
		{
			Contexts.AddUnique(Context);
		}
	}
	for (const UInputMappingContext* Context : Contexts)
	{
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			if (Mapping.Action.Get() == Action && NorvaSettings::IsRowKey(Mapping.Key) && NorvaSettings::GetKeyColumn(Mapping.Key) == Column)
			{
				Keys.AddUnique(Mapping.Key);
			}
		}
	}
	return Keys;
}

// Read-only and unavailable slots are skipped, because the player cannot have changed them here.
// Each column counts separately, so one row can add 2.
int32 FNorvaSettingsControls::CountCustomizedKeys() const
{
	int32 Count = 0;
	for (const FNorvaSettingsControlRow& Row : GetControlRows(false))
	{
		for (const FNorvaSettingsKeySlot* Slot : {&Row.KeyboardMouse, &Row.Gamepad})
		{
			Count += Slot->bAvailable && !Slot->bReadOnly && Slot->bCustomized ? 1 : 0;
		}
	}
	return Count;
}

// Stores the settings object even when it is null; the configured contexts are then still loaded
// and missing ones reported, but nothing is registered. Safe to repeat, since registered contexts
// are skipped.
void FNorvaSettingsControls::RegisterMappingContexts(UEnhancedInputUserSettings* InUserSettings)
{
	UserSettings = InUserSettings;
	for (const FNorvaSettingsMappingContextEntry& Entry : Project()->MappingContexts)
	{
		if (Entry.Context.IsNull())
		{
			continue;
		}
		const UInputMappingContext* Context = Cast<UInputMappingContext>(Entry.Context.ToSoftObjectPath().TryLoad());
		if (!Context)
		{
			NorvaSettingsCore::ReportSetupProblem(Project(), EMessageSeverity::Error,
				FText::Format(LOCTEXT("MissingContext", "Norva Settings: the mapping context {0} in Project Settings > Plugins > Norva Settings > Mapping Contexts cannot be loaded, so its actions are missing from the controls list."),
					FText::FromString(Entry.Context.ToSoftObjectPath().ToString())),
				LOCTEXT("MissingContextFix", "Pick the context again (it may have been renamed or deleted), or remove the entry."));
			continue;
		}
		if (InUserSettings && !InUserSettings->IsMappingContextRegistered(Context))
		{
			InUserSettings->RegisterInputMappingContext(Context);
		}
	}
	// Retries a save that earlier found no player input.
	if (bSavePending)
	{
		SaveKeySettings();
	}
}

// Brings the keys in line with the stored keyboard layout and the desired swaps. Preparation comes
// first, then layout moves, then swaps, all in one batch, so listeners hear of the changes once.
// Settings are saved only if a step reports a change.
void FNorvaSettingsControls::Refresh()
{
	if (!IsReady() || bRefreshing)
	{
		return;
	}
	bRefreshing = true;
	++BatchDepth;
	bool bChanged = PrepareOnce();

	const FString LayoutId = NorvaSettingsCore::GetKeyboardLayoutId();
	// Only the first known layout is recorded here. Once one is stored, a different current layout
	// does not replace it.
	if (StoredKeyboardLayout.IsEmpty() && !LayoutId.IsEmpty())
	{
		StoredKeyboardLayout = LayoutId;
		NotifyStateChanged();
	}
	if (!StoredKeyboardLayout.IsEmpty())
	{
		bChanged |= ApplyLayoutMoves(FString(), StoredKeyboardLayout);
	}
	bChanged |= ReapplySwaps();

	// Listeners run here while bRefreshing is still set, so a Refresh called from one returns at
	// once instead of recursing.
	EndBatch();
	if (bChanged)
	{
		SaveKeySettings();
	}
	bRefreshing = false;
}

// Drops the settings object and makes the next Refresh prepare again. The stored layout, the
// desired swaps and a pending save are kept, so that save can still happen after the next
// registration.
void FNorvaSettingsControls::Reset()
{
	UserSettings.Reset();
	bPrepared = false;
}

// Inside a batch the call only sets a flag, so any number of changes ends in one broadcast from
// EndBatch.
void FNorvaSettingsControls::NotifyChanged()
{
	if (BatchDepth > 0)
	{
		bNotifyPending = true;
		return;
	}
	OnChanged.Broadcast();
}

// Must match one earlier increment of BatchDepth. With two nested batches, the inner end goes from
// 2 to 1 and stays silent; the outer one reaches 0 and broadcasts. The flag is cleared first so
// that changes made by a listener are not lost.
void FNorvaSettingsControls::EndBatch()
{
	if (--BatchDepth == 0 && bNotifyPending)
	{
		bNotifyPending = false;
		OnChanged.Broadcast();
	}
}

// Passes on the layout and swap choices at once, without regard to batches. This is separate from
// OnChanged, which announces key changes.
void FNorvaSettingsControls::NotifyStateChanged()
{
	if (OnStateChanged)
	{
		OnStateChanged(StoredKeyboardLayout, WriteSwapText());
	}
}

void FNorvaSettingsControls::FlushPendingSave()
{
	if (bSavePending)
	{
		SaveKeySettings();
	}
}

// Returns true when the settings were saved or the save was put off by SuspendSaves, so true does
// not prove that anything is written yet. Without player input the save is remembered in
// bSavePending for a later retry; without settings there is nothing to retry and it simply fails.
bool FNorvaSettingsControls::SaveKeySettings()
{
	if (SaveSuspendCount > 0)
	{
		bSaveDeferred = true;
		return true;
	}
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = EnhancedInputOf(LocalPlayer.Get());
	if (Settings && Subsystem && Subsystem->GetPlayerInput())
	{
		Settings->SaveSettings();
		bSavePending = false;
		return true;
	}
	if (Settings)
	{
		bSavePending = true;
	}
	return false;
}

void FNorvaSettingsControls::SuspendSaves() { ++SaveSuspendCount; }

// Each call must pair with one SuspendSaves. Only the last one saves, and only if a save was
// requested meanwhile, so many requests become a single write.
void FNorvaSettingsControls::ResumeSaves()
{
	if (--SaveSuspendCount == 0 && bSaveDeferred)
	{
		bSaveDeferred = false;
		SaveKeySettings();
	}
}

#undef LOCTEXT_NAMESPACE
