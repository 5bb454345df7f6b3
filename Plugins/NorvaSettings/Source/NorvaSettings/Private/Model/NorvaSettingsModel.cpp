/*
 * Holds the settings of one scope with their values as normalised text, and moves each value
 * between the storage section, the bindings that hand it to the engine, and listeners. Settings,
 * Entries and States are parallel arrays, so one index addresses a setting everywhere, and two
 * maps lead from a setting or its tag to that index. An entry separates the chosen Value from
 * Applied, which the binding was given, and Running, which is in effect until a restart. Every
 * hand-over to a binding happens inside a nestable batch; closing the outermost one finishes the
 * touched bindings, reads engine-kept values back and renews the restart answers. Load fills the
 * entries and has to come before restart answers and value tests, and Shutdown undoes previews and
 * an open confirmation before the last write.
 */
#include "Model/NorvaSettingsModel.h"

#include "Algo/Sort.h"
#include "HAL/PlatformTime.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Storage/NorvaSettingsStorage.h"

namespace
{
/** Passes of the dependency resettling after a reset. */
constexpr int32 MaxResettlePasses = 4;
/** Rounds of finishing bindings that the finishing itself touched again. */
constexpr int32 MaxFinishRounds = 16;

// An empty option list makes NormalizeValue accept any option Id, so Load uses this for stored Ids
// that must survive even when the options don't list them. The static gives callers a reference
// that stays valid.
const TArray<FNorvaSettingOption>& NoOptions()
{
	static const TArray<FNorvaSettingOption> Empty;
	return Empty;
}
} // namespace

// ---------------------------------------------------------------------------
// Construction and lifetime

FNorvaSettingsModel::FNorvaSettingsModel(
	UNorvaSettingsCollection* InCollection, INorvaSettingsContextProvider* InContextProvider, const FNorvaSettingsModelConfig& InConfig)
	: Collection(InCollection)
	, ContextProvider(InContextProvider)
	, Config(InConfig)
	, Storage(InConfig.Storage)
	, DevicePlatformName(InConfig.DevicePlatformName)
{
	// Without a collection the arrays stay empty, so every look-up ends in INDEX_NONE and the
	// loops do nothing.
	if (!Collection)
	{
		return;
	}
	for (UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		// Tags are the storage keys and must lead to one index, so of two settings with the same
		// tag the first in the collection wins and the later one is left out of this model.
		if (!Setting || Setting->Scope != Config.Scope || !Setting->Tag.IsValid() || IndexByTag.Contains(Setting->Tag))
		{
			continue;
		}
		// The index is taken before the additions; Settings and Entries must grow together,
		// because nothing else ties an entry to its setting.
		const int32 Index = Settings.Num();
		Settings.Add(Setting);
		Entries.AddDefaulted();
		IndexBySetting.Add(Setting, Index);
		IndexByTag.Add(Setting->Tag, Index);
	}
	// States needs its full size before RefreshFacts writes to it by index.
	States.SetNum(Settings.Num());
	RefreshFacts();
}

// Drops a flush that SetValue may have scheduled, so that none is left waiting for a model that is
// gone.
FNorvaSettingsModel::~FNorvaSettingsModel()
{
	CancelImmediateFlush();
}

void FNorvaSettingsModel::Load()
{
	// ValueSettingAt answers from these cached facts, and every step below relies on it.
	RefreshFacts();
	// Per entry, the section's text for it.
	TArray<TOptional<FString>> SavedTexts;
	TArray<TOptional<FString>> UnconfirmedTexts;
	SavedTexts.SetNum(Settings.Num());
	UnconfirmedTexts.SetNum(Settings.Num());
	bool bHadUnconfirmed = false;
	if (Storage)
	{
		TMap<FName, FString> Section;
		TMap<FName, FString> Unconfirmed;
		Storage->ReadSection(Config.StorageKey, Section);
		Storage->ReadSection(Config.StorageKey.ToUnconfirmed(), Unconfirmed);
		LeftoverValues.Empty();
		LeftoverUnconfirmedValues.Empty();
		UnsavedLeftovers.Empty();
		// The sections are this function's own copies: their texts move on.
		auto Split = [this](TMap<FName, FString>& From, TArray<TOptional<FString>>& Known, TMap<FName, FString>& Leftover) {
			for (auto& [Key, Text] : From)
			{
				// With false, an unknown tag gives an invalid tag instead of an error.
				// FindIndexByTag turns that into INDEX_NONE, and the text goes to the leftovers.
				const int32 Index = FindIndexByTag(FGameplayTag::RequestGameplayTag(Key, false));
				if (Index != INDEX_NONE)
				{
					Known[Index] = MoveTemp(Text);
				}
				else
				{
					Leftover.Add(Key, MoveTemp(Text));
				}
			}
		};
		Split(Section, SavedTexts, LeftoverValues);
		Split(Unconfirmed, UnconfirmedTexts, LeftoverUnconfirmedValues);
		// Split moves the texts out but leaves the keys in the map, so the test for emptiness
		// still holds after it.
		bHadUnconfirmed = !Unconfirmed.IsEmpty();
	}
	bHasLoaded = true;

	// GetLockReason answers false while this is set, since bindings would otherwise judge entries
	// that are only partly loaded. The previous state is put back after the batch closes.
	const bool bPreviousSuppress = bSuppressLockReasons;
	bSuppressLockReasons = true;
	// One batch around all entries, so a binding shared by several settings gets its
	// FinishApplying after all of them were handed over.
	OpenBatch();
	bool bSectionHeldValueKeptElsewhere = false;

	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting)
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		// The options once for everything below.
		TArray<FNorvaSettingOption> Options;
		GetOptions(Setting, Options);
		// The default comes first because every branch below may fall back on it.
		Entry.DefaultValue = GetDefaultValueWith(Setting, Options);

		const TOptional<FString>& Saved = SavedTexts[Index];
		const bool bHasSaved = Saved.IsSet();
		UNorvaSettingBinding* Binding = Setting->GetBinding();
		FString Loaded;

		// For values the engine keeps, the sources are tried in this order: the text kept for
		// revert, the section's text, the default, and last what the binding reads from the
		// engine.
		if (Binding && IsSavedElsewhere(Index))
		{
			const FNorvaSettingContext Context = MakeContext();
			TOptional<bool> HasSavedValue;
			// Asks the binding at most once per setting, and only if a branch needs the answer.
			auto BindingHasSavedValue = [&]() {
				if (!HasSavedValue.IsSet())
				{
					HasSavedValue = Binding->CallHasSavedValue(Context);
				}
				return HasSavedValue.GetValue();
			};
			const TOptional<FString>& Unconfirmed = UnconfirmedTexts[Index];
			if (Unconfirmed.IsSet() && Setting->NormalizeValue(Unconfirmed.GetValue(), NoOptions(), Loaded))
			{
				// A run that ended during a confirmation: the engine keeps the unconfirmed value; put the previous one back.
				ApplyToBinding(Index, Loaded);
			}
			else if (bHasSaved && Setting->NormalizeValue(Saved.GetValue(), Options, Loaded))
			{
				ApplyToBinding(Index, Loaded);
			}
			else if ((Config.bApplyDefaultsWhenUnsaved || HasPlatformDefaultWith(Setting, Options)) && !BindingHasSavedValue())
			{
				Loaded = Entry.DefaultValue;
				ApplyToBinding(Index, Loaded);
				Entry.bFromDefault = true;
			}
			else
			{
				// The value comes from the engine here, but is still marked as a default if nobody
				// saved one and some platform has its own default. SetDevicePlatformName may then
				// move it when the platform changes.
				Entry.bFromDefault = !bHasSaved && !Config.bApplyDefaultsWhenUnsaved && !Setting->PlatformDefaults.IsEmpty() && !BindingHasSavedValue();
				FString Read;
				// A failed read, or a text that is no valid value, leaves the default in the entry
				// without handing it to the engine.
				if (!Binding->CallReadValue(MakeContext(), Read) || !Setting->NormalizeValue(Read, Options, Loaded))
				{
					Loaded = Entry.DefaultValue;
				}
			}
			bSectionHeldValueKeptElsewhere |= bHasSaved;
			// All copies start out equal, so nothing is pending after a load and
			// SetDevicePlatformName can later tell an untouched entry by comparing with
			// LoadedValue.
			Entry.LoadedValue = Loaded;
			Entry.Value = Loaded;
			Entry.Applied = Loaded;
			Entry.Running = Loaded;
			Entry.bLoaded = true;
			Entry.bRunningKnown = true;
		}
		else
		{
			// Options that come from the binding may not be known yet at load (voices
			// that are listed later): a stored Id they lack is kept, not lost.
			if (!bHasSaved
				|| !(Setting->NormalizeValue(Saved.GetValue(), Options, Loaded)
					|| (Setting->UsesBindingOptions() && Setting->NormalizeValue(Saved.GetValue(), NoOptions(), Loaded))))
			{
				Loaded = Entry.DefaultValue;
			}
			Entry.bFromDefault = !bHasSaved;
			Entry.LoadedValue = Loaded;
			Entry.Value = Loaded;
			Entry.Applied = Loaded;
			Entry.Running = Loaded;
			Entry.bLoaded = true;
			Entry.bRunningKnown = true;
			ApplyToBinding(Index, Loaded);
			// Follows the apply, as in SetValue, so a binding hears of a saved value only after it
			// took that value.
			CallValueSaved(Index, Loaded);
		}
	}

	// The section is written key by key from now on: whatever it holds that
	// a write of every entry would not write (a text that is no normal form,
	// a value equal to the default, a value the engine keeps) is put right at
	// the next write.
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		// An engine-kept value belongs in the section only while bKeepInStorage is set, any other
		// only while it differs from its default. With a default of 50 and a stored 50, bWrite is
		// false but Saved is set, so the entry is listed and the next write can correct it.
		const bool bWrite = ValueSettingAt(Index) && Entry.bLoaded && (IsSavedElsewhere(Index) ? Entry.bKeepInStorage : Entry.Running != Entry.DefaultValue);
		const TOptional<FString>& Saved = SavedTexts[Index];
		if ((bWrite != Saved.IsSet() || (bWrite && Saved.GetValue() != Entry.Running)) && !States[Index].bListedUnsaved)
		{
			States[Index].bListedUnsaved = true;
			UnsavedEntries.Add(Index);
		}
	}

	// Nothing waits for the next start after a load; every binding is asked
	// about a restart once, when the batch closes.
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		SetRestartState(Index, false, States[Index].bRestartNeeded);
		// ApplyToBinding may have listed the entry already; the flag keeps it from being checked
		// twice.
		if (!States[Index].bListedRestartCheck)
		{
			States[Index].bListedRestartCheck = true;
			RestartChecks.Add(Index);
		}
	}
	// Runs while lock reasons are still suppressed, so FinishApplying and the read-back see the
	// same rules as the applies did.
	CloseBatch();
	bSuppressLockReasons = bPreviousSuppress;

	bool bWrote = false;
	if (bSectionHeldValueKeptElsewhere)
	{
		// The engine keeps those values itself; the section must not hold a stale copy.
		WriteStorage();
		bWrote = true;
	}
	if (bHadUnconfirmed && Storage)
	{
		// The values kept for revert have been used.
		Storage->WriteSection(Config.StorageKey.ToUnconfirmed(), LeftoverUnconfirmedValues);
		bWrote = true;
	}
	if (bWrote && Storage)
	{
		FlushStorage();
	}
}

// The order matters: previews and an unconfirmed change are undone first, so that the write after
// them stores values that are really in effect.
void FNorvaSettingsModel::Shutdown()
{
	CancelLivePreviews(FSettingFilter());
	if (PendingConfirmation)
	{
		Revert(ENorvaSettingsConfirmationResult::Cancelled);
	}
	WriteStorage();
	if (Storage)
	{
		FlushStorage();
	}
	// The flush above already covers what a scheduled one would have done.
	CancelImmediateFlush();
}

// ---------------------------------------------------------------------------
// Look-ups

int32 FNorvaSettingsModel::FindIndex(const UNorvaSetting* Setting) const
{
	if (!Setting)
	{
		return INDEX_NONE;
	}
	auto* Found = IndexBySetting.Find(Setting);
	// The map may still hold the key after the slot in Settings became null, so the slot is
	// compared too. Callers can therefore dereference the setting of any index they get back.
	if (!Found || Settings[*Found] != Setting)
	{
		return INDEX_NONE;
	}
	return *Found;
}

int32 FNorvaSettingsModel::FindIndexByTag(const FGameplayTag& SettingTag) const
{
	if (!SettingTag.IsValid())
	{
		return INDEX_NONE;
	}
	auto* Found = IndexByTag.Find(SettingTag);
	if (!Found || !Settings[*Found])
	{
		return INDEX_NONE;
	}
	return *Found;
}

// Goes through the settings in the model's order and returns the first match. IsA also accepts
// bindings of a derived class.
int32 FNorvaSettingsModel::FindIndexByBinding(const UClass* BindingClass) const
{
	if (!BindingClass)
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Settings[Index];
		const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
		if (Binding && Binding->IsA(BindingClass))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Takes any index, INDEX_NONE included, so callers can pass the result of FindIndex straight on
// and test only the pointer. Settings without a value, such as actions, give null.
UNorvaSetting* FNorvaSettingsModel::ValueSettingAt(int32 Index) const
{
	if (Index < 0 || Index >= Settings.Num())
	{
		return nullptr;
	}
	UNorvaSetting* Setting = Settings[Index];
	return Setting && States[Index].bHasValue ? Setting : nullptr;
}

// ---------------------------------------------------------------------------
// What every apply needs per entry, kept current

void FNorvaSettingsModel::RefreshFacts()
{
	// Rebuilt from scratch, because this runs in the constructor and again at each load and would
	// otherwise list an entry twice.
	SavedElsewhereEntries.Reset();
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Settings[Index];
		const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
		FEntryState& State = States[Index];
		State.bHasValue = Setting && Setting->HasValue();
		State.bSavedElsewhere = Binding && Binding->IsSavedElsewhere();
		if (State.bSavedElsewhere)
		{
			SavedElsewhereEntries.Add(Index);
		}
	}
}

// For a setting that requires a restart the comparison is with Running: with Running 1 and both
// Applied and Value 2 it stays pending until a restart. A live preview counts as pending by
// itself.
bool FNorvaSettingsModel::IsPendingAt(int32 Index) const
{
	const UNorvaSetting* Setting = ValueSettingAt(Index);
	if (!Setting)
	{
		return false;
	}
	const FNorvaSettingsModelEntry& Entry = Entries[Index];
	return Entry.bLivePreview || Entry.Value != (Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart ? Entry.Running : Entry.Applied);
}

// Has to follow every change to an entry's texts, its default or its preview flag. It lists the
// entry once as changed and once as unsaved, and works out anew whether a restart is pending.
// Listing too much is harmless, since PruneChangedEntries tests each entry again.
void FNorvaSettingsModel::NoteChange(int32 Index)
{
	FEntryState& State = States[Index];
	if (!State.bListedChanged)
	{
		State.bListedChanged = true;
		ChangedEntries.Add(Index);
	}
	if (!State.bListedUnsaved)
	{
		State.bListedUnsaved = true;
		UnsavedEntries.Add(Index);
	}
	const UNorvaSetting* Setting = ValueSettingAt(Index);
	const FNorvaSettingsModelEntry& Entry = Entries[Index];
	const bool bPending = Setting && Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart && Entry.Running != Entry.Applied;
	SetRestartState(Index, bPending, State.bRestartNeeded);
}

void FNorvaSettingsModel::PruneChangedEntries()
{
	ChangedEntries.RemoveAll([this](int32 Index) {
		const bool bKeep = IsPendingAt(Index);
		// The flag must agree with the list; if it stayed set for a removed entry, NoteChange
		// would never list that entry again.
		States[Index].bListedChanged = bKeep;
		return !bKeep;
	});
}

// Returns a sorted copy, so callers work in the model's order and may call NoteChange, which can
// add to ChangedEntries, while they iterate.
TArray<int32> FNorvaSettingsModel::SortedChangedEntries() const
{
	TArray<int32> Sorted = ChangedEntries;
	Algo::Sort(Sorted);
	return Sorted;
}

void FNorvaSettingsModel::SetRestartState(int32 Index, bool bPending, bool bNeeded)
{
	FEntryState& State = States[Index];
	const bool bBefore = State.bRestartPending || State.bRestartNeeded;
	State.bRestartPending = bPending;
	State.bRestartNeeded = bNeeded;
	// Counts entries, not reasons. If a pending entry also becomes needed, the sum is 1 - 1 and
	// the count stays; when both flags clear, it is 0 - 1 and the count drops by one. The flags
	// must therefore be changed only through here.
	RestartCount += int32(bPending || bNeeded) - int32(bBefore);
}

// IsRestartNeeded stores its answer itself, but returns early for an entry that isn't loaded;
// storing it here again clears the flag in that case too.
void FNorvaSettingsModel::CheckRestartNeeded(int32 Index)
{
	const UNorvaSetting* Setting = Settings[Index];
	const bool bNeeded = Setting && Setting->GetBinding() && IsRestartNeeded(Setting);
	SetRestartState(Index, States[Index].bRestartPending, bNeeded);
}

// An unset filter lets every setting pass, which is how Shutdown and DiscardPendingChanges reach
// all previews.
bool FNorvaSettingsModel::PassesFilter(const FSettingFilter& Filter, int32 Index) const
{
	return !Filter || Filter(Settings[Index]);
}

// Needs a valid index with a setting in its slot. For options that come from the binding, the
// binding is asked anew on each call.
bool FNorvaSettingsModel::Normalize(int32 Index, const FString& Text, FString& OutNormal)
{
	const UNorvaSetting* Setting = Settings[Index];
	TArray<FNorvaSettingOption> Options;
	GetOptions(Setting, Options);
	return Setting->NormalizeValue(Text, Options, OutNormal);
}

FNorvaSettingContext FNorvaSettingsModel::MakeContext()
{
	FNorvaSettingContext Context;
	if (ContextProvider)
	{
		ContextProvider->GetContext(Context);
	}
	// Set after the provider has filled the context, so that bindings read other settings' values
	// from this model whatever the provider put there.
	Context.ValueSource = this;
	return Context;
}

double FNorvaSettingsModel::GetTimeSeconds() const
{
	// Without a provider the platform clock is used.
	return ContextProvider ? ContextProvider->GetTimeSeconds() : FPlatformTime::Seconds();
}

// ---------------------------------------------------------------------------
// Reading

void FNorvaSettingsModel::ForEachSetting(const FSettingVisitor& Visitor) const
{
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		if (Settings[Index])
		{
			Visitor(Settings[Index], Entries[Index]);
		}
	}
}

bool FNorvaSettingsModel::HoldsSetting(const UNorvaSetting* Setting) const
{
	return FindIndex(Setting) != INDEX_NONE;
}

UNorvaSetting* FNorvaSettingsModel::FindSetting(const FGameplayTag& SettingTag) const
{
	const int32 Index = FindIndexByTag(SettingTag);
	return Index == INDEX_NONE ? nullptr : Settings[Index];
}

const FNorvaSettingsModelEntry* FNorvaSettingsModel::FindEntry(const UNorvaSetting* Setting) const
{
	const int32 Index = FindIndex(Setting);
	return Index == INDEX_NONE ? nullptr : &Entries[Index];
}

// The member pointer selects which of the entry's texts is read. On failure OutValue is left as it
// was.
bool FNorvaSettingsModel::ReadEntryText(const UNorvaSetting* Setting, FString FNorvaSettingsModelEntry::*Text, FString& OutValue) const
{
	const int32 Index = FindIndex(Setting);
	if (Index == INDEX_NONE || !Setting->HasValue())
	{
		return false;
	}
	OutValue = Entries[Index].*Text;
	return true;
}

bool FNorvaSettingsModel::GetValue(const UNorvaSetting* Setting, FString& OutValue) const
{
	return ReadEntryText(Setting, &FNorvaSettingsModelEntry::Value, OutValue);
}

bool FNorvaSettingsModel::GetAppliedValue(const UNorvaSetting* Setting, FString& OutValue) const
{
	return ReadEntryText(Setting, &FNorvaSettingsModelEntry::Applied, OutValue);
}

bool FNorvaSettingsModel::GetRunningValue(const UNorvaSetting* Setting, FString& OutValue) const
{
	return ReadEntryText(Setting, &FNorvaSettingsModelEntry::Running, OutValue);
}

FString FNorvaSettingsModel::GetDefaultValue(const UNorvaSetting* Setting)
{
	if (!Setting)
	{
		return FString();
	}
	TArray<FNorvaSettingOption> Options;
	GetOptions(Setting, Options);
	return GetDefaultValueWith(Setting, Options);
}

FString FNorvaSettingsModel::GetDefaultValueWith(const UNorvaSetting* Setting, const TArray<FNorvaSettingOption>& Options)
{
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	const int32 Index = FindIndex(Setting);
	TFunction<bool(FString&)> BindingDefault;
	if (Binding)
	{
		// Handed to ChooseDefaultValue as a callback, so the binding is asked only if that choice
		// calls for it.
		BindingDefault = [this, Binding, Index](FString& OutValue) {
			// The recorder names the setting whose default is being worked out. It is saved and
			// put back, because a binding may cause another such call, and the outer one must go
			// on under its own index.
			const int32 PreviousRecorder = DependencyRecorder;
			DependencyRecorder = Index;
			const bool bGot = Binding->CallGetDefaultValue(MakeContext(), OutValue);
			DependencyRecorder = PreviousRecorder;
			return bGot;
		};
	}
	return Setting->ChooseDefaultValue(Config.PlatformName, DevicePlatformName, Options, BindingDefault);
}

// Own options are copied as they are. Otherwise the binding is asked, and an empty result means
// that any option Id is accepted. The setup problem is reported only when nothing explains why the
// binding offered none.
void FNorvaSettingsModel::GetOptions(const UNorvaSetting* Setting, TArray<FNorvaSettingOption>& OutOptions)
{
	OutOptions.Reset();
	if (!Setting)
	{
		return;
	}
	if (!Setting->UsesBindingOptions())
	{
		OutOptions = Setting->GetOwnOptions();
		return;
	}
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	const FNorvaSettingContext Context = MakeContext();
	if (Binding)
	{
		const int32 PreviousRecorder = DependencyRecorder;
		DependencyRecorder = FindIndex(Setting);
		const bool bGot = Binding->CallGetOptions(Context, OutOptions);
		DependencyRecorder = PreviousRecorder;
		if (bGot && !OutOptions.IsEmpty())
		{
			return;
		}
		// Clears whatever a binding added before it returned false.
		OutOptions.Reset();
	}
	// A player's setting asked before the player has a controller may simply be early; an unsupported one is hidden.
	const bool bTooEarly = Setting->Scope == ENorvaSettingScope::PerPlayer && Context.LocalPlayer && !Context.PlayerController;
	if (bTooEarly || (Binding && !Binding->CallIsSupported(Context)))
	{
		return;
	}
	NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Warning,
		FText::Format(NSLOCTEXT("NorvaSettingsModel", "NoBindingOptions",
						  "Norva Settings: '{0}' takes its options from its binding, but the binding offered none, so any option Id is accepted."),
			Setting->GetDisplayNameOrTag()),
		NSLOCTEXT("NorvaSettingsModel", "NoBindingOptionsFix",
			"Implement Get Options in the binding and return true with at least one option, or untick Options From Binding and list the options."));
}

UNorvaSetting* FNorvaSettingsModel::FindSettingByBindingClass(const UClass* BindingClass) const
{
	const int32 Index = FindIndexByBinding(BindingClass);
	return Index == INDEX_NONE ? nullptr : Settings[Index];
}

bool FNorvaSettingsModel::HasPlatformDefault(const UNorvaSetting* Setting)
{
	if (!Setting || DevicePlatformName.IsNone())
	{
		return false;
	}
	// Tested before GetOptions, which may call the binding and report a setup problem; most of
	// that work is needless without an entry for this platform.
	if (!Setting->PlatformDefaults.Contains(DevicePlatformName))
	{
		return false;
	}
	TArray<FNorvaSettingOption> Options;
	GetOptions(Setting, Options);
	return HasPlatformDefaultWith(Setting, Options);
}

bool FNorvaSettingsModel::HasPlatformDefaultWith(const UNorvaSetting* Setting, const TArray<FNorvaSettingOption>& Options) const
{
	const FString* Found = DevicePlatformName.IsNone() ? nullptr : Setting->PlatformDefaults.Find(DevicePlatformName);
	FString Normal;
	// A platform default that isn't valid among the options counts as none.
	return Found && Setting->NormalizeValue(*Found, Options, Normal);
}

bool FNorvaSettingsModel::IsSupported(const UNorvaSetting* Setting)
{
	UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
	// A setting without a binding is supported, and so is a null setting.
	return !Binding || Binding->CallIsSupported(MakeContext());
}

bool FNorvaSettingsModel::GetLockReason(const UNorvaSetting* Setting, FText& OutReason)
{
	OutReason = FText::GetEmpty();
	const int32 Index = FindIndex(Setting);
	// Value settings give no reason until they are loaded. Actions have no loaded state and are
	// asked right away.
	if (bSuppressLockReasons || Index == INDEX_NONE || (Setting->HasValue() && !Entries[Index].bLoaded))
	{
		return false;
	}
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	return Binding && Binding->CallGetLockReason(MakeContext(), OutReason);
}

bool FNorvaSettingsModel::IsRestartNeeded(const UNorvaSetting* Setting)
{
	const int32 Index = FindIndex(Setting);
	if (Index == INDEX_NONE || !Entries[Index].bLoaded)
	{
		return false;
	}
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	// A setting that isn't supported never asks for a restart, even if its binding says so.
	const bool bNeeded = Binding && Binding->CallIsRestartNeeded(MakeContext()) && IsSupported(Setting);
	// The answer of this look is the one IsRestartRequired counts.
	SetRestartState(Index, States[Index].bRestartPending, bNeeded);
	return bNeeded;
}

FText FNorvaSettingsModel::GetRestartText(const UNorvaSetting* Setting)
{
	const int32 Index = FindIndex(Setting);
	UNorvaSettingBinding* Binding = Index == INDEX_NONE ? nullptr : Setting->GetBinding();
	if (!Binding || !Entries[Index].bLoaded)
	{
		return FText::GetEmpty();
	}
	return Binding->CallGetRestartText(MakeContext(), Entries[Index].Value);
}

void FNorvaSettingsModel::GetValueTest(const UNorvaSetting* Setting, FText& OutLabel, bool& bOutAvailable)
{
	OutLabel = FText::GetEmpty();
	bOutAvailable = false;
	const int32 Index = FindIndex(Setting);
	UNorvaSettingBinding* Binding = Index == INDEX_NONE ? nullptr : Setting->GetBinding();
	// Without a loaded entry the outputs keep their cleared state, which RunValueTest takes as
	// nothing to play.
	if (Binding && Entries[Index].bLoaded)
	{
		Binding->CallGetValueTest(MakeContext(), Entries[Index].Value, OutLabel, bOutAvailable);
	}
}

bool FNorvaSettingsModel::RunValueTest(const UNorvaSetting* Setting)
{
	FText Label;
	bool bAvailable = false;
	GetValueTest(Setting, Label, bAvailable);
	if (Label.IsEmpty() || !bAvailable)
	{
		return false;
	}
	// A label that isn't empty can only have come from the binding, so both the binding and the
	// index are known to be valid here.
	Setting->GetBinding()->CallPlayValuePreview(MakeContext(), Entries[FindIndex(Setting)].Value);
	return true;
}

// Unlike IsPendingAt this ignores the preview flag and compares the texts only.
bool FNorvaSettingsModel::HasPendingChange(const UNorvaSetting* Setting) const
{
	const int32 Index = FindIndex(Setting);
	if (Index == INDEX_NONE || !Setting->HasValue())
	{
		return false;
	}
	const FNorvaSettingsModelEntry& Entry = Entries[Index];
	return Entry.Value != (Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart ? Entry.Running : Entry.Applied);
}

// Immediate settings are left out, so a live preview of one does not count as a change waiting for
// Apply. Only listed entries are looked at, which is why each change must go through NoteChange.
bool FNorvaSettingsModel::HasPendingChanges() const
{
	return ChangedEntries.ContainsByPredicate([this](int32 Index) {
		const UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting)
		{
			return false;
		}
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		return (Setting->ApplyMode == ENorvaSettingApplyMode::OnApply && Entry.Value != Entry.Applied) ||
			(Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart && Entry.Value != Entry.Running);
	});
}

// ---------------------------------------------------------------------------
// Apply batches

void FNorvaSettingsModel::OpenBatch()
{
	++BatchDepth;
}

void FNorvaSettingsModel::CloseBatch()
{
	// Inner batches only count down. The outermost one stays at depth 1 while FinishBatch runs its
	// rounds, so an apply made from a FinishApplying goes from 1 to 2 and back without starting a
	// second finish.
	if (BatchDepth >= 2)
	{
		--BatchDepth;
		return;
	}
	FinishBatch();
}

void FNorvaSettingsModel::FinishBatch()
{
	// A binding's FinishApplying may set values again; those bindings finish in a further round, so no
	// value handed to a binding is left without its FinishApplying.
	for (int32 Round = 0; Round < MaxFinishRounds && !BindingsToFinish.IsEmpty(); ++Round)
	{
		// List and set are emptied before the calls, so a binding that takes a value during this
		// round can be listed for the next.
		TArray<UNorvaSettingBinding*> ToFinish = MoveTemp(BindingsToFinish);
		BindingsToFinish.Reset();
		BindingsToFinishSet.Empty();
		for (UNorvaSettingBinding* Binding : ToFinish)
		{
			if (Binding)
			{
				Binding->CallFinishApplying(MakeContext());
			}
		}
	}
	// RunAfterBatchRefresh does nothing unless the depth is 0.
	BatchDepth = 0;
	RunAfterBatchRefresh();
	// Bindings that took a value may answer otherwise now.
	if (BatchDepth == 0)
	{
		TArray<int32> ToCheck = MoveTemp(RestartChecks);
		RestartChecks.Reset();
		for (const int32 Index : ToCheck)
		{
			// Cleared before the check, so the entry can be listed again from then on.
			States[Index].bListedRestartCheck = false;
			CheckRestartNeeded(Index);
		}
	}
}

void FNorvaSettingsModel::AddBindingToFinish(UNorvaSettingBinding* Binding)
{
	// Add reports through this flag whether the binding was in the set. It starts as true so that
	// a null binding is never listed. The set finds duplicates, while the array keeps the order of
	// the first apply.
	bool bAlreadyListed = true;
	if (Binding)
	{
		BindingsToFinishSet.Add(Binding, &bAlreadyListed);
	}
	if (!bAlreadyListed)
	{
		BindingsToFinish.Add(Binding);
	}
}

// Opens a batch level of its own: called alone, the depth goes from 0 to 1 and closing it finishes
// the binding at once; inside a batch it goes from 1 to 2 and the finish waits. Settings without a
// binding are skipped.
void FNorvaSettingsModel::ApplyToBinding(int32 Index, const FString& ValueText)
{
	UNorvaSettingBinding* Binding = Settings[Index] ? Settings[Index]->GetBinding() : nullptr;
	if (!Binding)
	{
		return;
	}
	++BatchDepth;
	Binding->CallApplyValue(MakeContext(), ValueText);
	AddBindingToFinish(Binding);
	if (!States[Index].bListedRestartCheck)
	{
		States[Index].bListedRestartCheck = true;
		RestartChecks.Add(Index);
	}
	CloseBatch();
}

void FNorvaSettingsModel::CallValueSaved(int32 Index, const FString& ValueText)
{
	UNorvaSettingBinding* Binding = Settings[Index] ? Settings[Index]->GetBinding() : nullptr;
	// Only bindings whose values this model stores are told; the others save by themselves.
	if (Binding && !Binding->IsSavedElsewhere())
	{
		Binding->CallValueSaved(MakeContext(), ValueText);
	}
}

void FNorvaSettingsModel::BroadcastSettingChanged(int32 Index)
{
	// A copy: a listener may change the value again while the event runs.
	const FString Value = Entries[Index].Value;
	OnSettingChanged.Broadcast(Settings[Index], Value);
}

// Adopts engine-kept values that changed outside this model. Adopted values count as applied and
// running at once, so they never show as pending.
void FNorvaSettingsModel::RunAfterBatchRefresh()
{
	if (BatchDepth != 0 || bInAfterBatch)
	{
		return;
	}
	// Listeners may set values, and the batches they close lead back here; the flag turns those
	// calls away.
	bInAfterBatch = true;
	TArray<int32> Adopted;
	for (const int32 Index : SavedElsewhereEntries)
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting)
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		// An entry with a change waiting, a value to revert to or a copy kept in the section is
		// left alone, because adopting the engine's value would overwrite the player's choice.
		if (!Entry.bLoaded || Entry.RevertValue.IsSet() || Entry.bKeepInStorage || Entry.Value != Entry.Applied || Entry.Applied != Entry.Running)
		{
			continue;
		}
		FString Read;
		FString Normal;
		// The raw text is compared first, which saves building the options when nothing moved.
		if (!Setting->GetBinding()->CallReadValue(MakeContext(), Read) || Read == Entry.Applied || !Normalize(Index, Read, Normal) ||
			Normal == Entry.Applied)
		{
			continue;
		}
		Entry.Value = Normal;
		Entry.Applied = Normal;
		Entry.Running = Normal;
		NoteChange(Index);
		BroadcastSettingChanged(Index);
		Adopted.Add(Index);
	}
	// Dependents are checked after all entries were adopted, so they see the new values together
	// and not a mixture.
	for (int32 Index : Adopted)
	{
		CheckDependents(Index);
	}
	bInAfterBatch = false;
}

void FNorvaSettingsModel::RefreshFromEngine()
{
	RunAfterBatchRefresh();
}

// ---------------------------------------------------------------------------
// Changing values

bool FNorvaSettingsModel::SetValue(const UNorvaSetting* InSetting, const FString& ValueText)
{
	const int32 Index = FindIndex(InSetting);
	UNorvaSetting* Setting = ValueSettingAt(Index);
	if (!Setting)
	{
		return false;
	}
	FString Normal;
	if (!Normalize(Index, ValueText, Normal))
	{
		return false;
	}
	FNorvaSettingsModelEntry& Entry = Entries[Index];
	if (Normal == Entry.Value)
	{
		return true;
	}
	Entry.Value = Normal;
	NoteChange(Index);

	if (Setting->ApplyMode == ENorvaSettingApplyMode::Immediate)
	{
		// The batch stays open until Applied and Running are set, so that FinishApplying and the
		// read-back after it meet a settled entry.
		OpenBatch();
		ApplyToBinding(Index, Normal);
		Entry.Applied = Normal;
		Entry.Running = Normal;
		Entry.bLivePreview = false;
		NoteChange(Index);
		CallValueSaved(Index, Normal);
		CloseBatch();
		WriteStorage();
		// Saved at once means it survives a crash: flushed soon, a stream of changes (a dragged slider) once.
		ScheduleImmediateFlush();
	}
	else if (Entry.bLivePreview)
	{
		// The engine shows the previewed value; give it the value in effect again.
		Entry.bLivePreview = false;
		NoteChange(Index);
		OpenBatch();
		ApplyToBinding(Index, Entry.Applied);
		CloseBatch();
	}

	BroadcastSettingChanged(Index);
	CheckDependents(Index);
	return true;
}

bool FNorvaSettingsModel::SetValueLive(const UNorvaSetting* InSetting, const FString& ValueText, bool bLiveForImmediate)
{
	const int32 Index = FindIndex(InSetting);
	UNorvaSetting* Setting = ValueSettingAt(Index);
	if (!Setting)
	{
		return false;
	}
	// OnApply settings can always be previewed, Immediate ones only if the caller asks for it.
	// Settings that require a restart go through SetValue like any ordinary change.
	const bool bLive = Setting->ApplyMode == ENorvaSettingApplyMode::OnApply ||
		(Setting->ApplyMode == ENorvaSettingApplyMode::Immediate && bLiveForImmediate);
	if (!bLive)
	{
		return SetValue(Setting, ValueText);
	}
	FString Normal;
	if (!Normalize(Index, ValueText, Normal))
	{
		return false;
	}
	FNorvaSettingsModelEntry& Entry = Entries[Index];
	// An equal value may be skipped only if the engine already shows it. With 50 applied and 60
	// waiting without a preview, previewing 60 must still reach the binding.
	if (Normal == Entry.Value && (Entry.bLivePreview || Entry.Value == Entry.Applied))
	{
		return true;
	}
	Entry.Value = Normal;
	NoteChange(Index);
	{
		// A preview changes the engine but saves nothing engine-side; the real Apply does.
		FNorvaSettingsApplyBatchScope PreviewScope;
		OpenBatch();
		ApplyToBinding(Index, Normal);
		CloseBatch();
	}
	// Going back to the applied value ends the preview: with 50 applied, previewing 80 sets the
	// flag and previewing 50 clears it.
	Entry.bLivePreview = Normal != Entry.Applied;
	NoteChange(Index);
	BroadcastSettingChanged(Index);
	CheckDependents(Index);
	return true;
}

void FNorvaSettingsModel::CancelLivePreviews(const FSettingFilter& Filter)
{
	// Every previewed entry has a pending change, so it is on the list.
	TArray<int32> Previewed;
	// Collected before anything is changed, as the listeners called below may set values
	// themselves.
	for (const int32 Index : SortedChangedEntries())
	{
		if (ValueSettingAt(Index) && Entries[Index].bLivePreview && PassesFilter(Filter, Index))
		{
			Previewed.Add(Index);
		}
	}
	if (Previewed.IsEmpty())
	{
		return;
	}
	OpenBatch();
	for (int32 Index : Previewed)
	{
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		Entry.bLivePreview = false;
		NoteChange(Index);
		ApplyToBinding(Index, Entry.Applied);
		// An Immediate setting can't hold a waiting value, so Value goes back as well. An OnApply
		// setting keeps the previewed value as a pending change.
		if (Settings[Index]->ApplyMode == ENorvaSettingApplyMode::Immediate && Entry.Value != Entry.Applied)
		{
			Entry.Value = Entry.Applied;
			NoteChange(Index);
			BroadcastSettingChanged(Index);
			CheckDependents(Index);
		}
	}
	CloseBatch();
}

// Only for settings without a value. Returns true once the action was handed over, whether or not
// a binding proposes values afterwards.
bool FNorvaSettingsModel::ExecuteAction(const UNorvaSetting* InSetting)
{
	const int32 Index = FindIndex(InSetting);
	if (Index == INDEX_NONE || InSetting->HasValue())
	{
		return false;
	}
	UNorvaSetting* Setting = Settings[Index];
	OpenBatch();
	// An action has no value, so the binding gets an empty text. Closing the batch here lets it
	// finish before it is asked for proposals, unless a caller holds a batch open.
	ApplyToBinding(Index, FString());
	CloseBatch();

	UNorvaSettingBinding* Binding = Setting->GetBinding();
	if (!Binding)
	{
		return true;
	}
	TArray<UNorvaSetting*> ValueSettings;
	for (int32 Other = 0; Other < Settings.Num(); ++Other)
	{
		if (UNorvaSetting* WithValue = ValueSettingAt(Other))
		{
			ValueSettings.Add(WithValue);
		}
	}
	TMap<FGameplayTag, FString> Proposals;
	Binding->CallProposeValues(MakeContext(), ValueSettings, Proposals);

	// The proposals are taken in the model's order, so a run is the same whatever the map's order.
	TArray<TPair<int32, FString>> Ordered;
	for (const auto& [Tag, Value] : Proposals)
	{
		const int32 Target = FindIndexByTag(Tag);
		// Proposals for tags this model doesn't hold are dropped.
		if (Target != INDEX_NONE)
		{
			Ordered.Emplace(Target, Value);
		}
	}
	Algo::Sort(Ordered, [](const TPair<int32, FString>& A, const TPair<int32, FString>& B) { return A.Key < B.Key; });

	OpenBatch();
	for (const auto& [Target, Value] : Ordered)
	{
		FText Reason;
		// Asked right before each value is set, so the answer already reflects the proposals taken
		// before it.
		if (!GetLockReason(Settings[Target], Reason))
		{
			SetValue(Settings[Target], Value);
		}
	}
	CloseBatch();
	return true;
}

// Works in three steps: every passing setting gets its default, defaults that depend on other
// reset settings are worked out again until they settle, and the result is applied with the same
// filter.
bool FNorvaSettingsModel::ResetToDefaults(const FSettingFilter& Filter, FNorvaSettingsPlayerView* Starter)
{
	TArray<int32> Reset;
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		UNorvaSetting* Setting = Settings[Index];
		if (!Setting || !PassesFilter(Filter, Index))
		{
			continue;
		}
		UNorvaSettingBinding* Binding = Setting->GetBinding();
		if (Binding && Binding->IsKeptOnReset())
		{
			continue;
		}
		if (!Setting->HasValue())
		{
			if (Binding)
			{
				// A setting without a value has no default to set, so its binding does the reset
				// itself.
				Binding->CallResetValues(MakeContext());
			}
			continue;
		}
		Entries[Index].DefaultValue = GetDefaultValue(Setting);
		// SetValue returns early if the value already equals the new default. This call still
		// lists the entry as unsaved, since the default decides whether the value is stored.
		NoteChange(Index);
		SetValue(Setting, Entries[Index].DefaultValue);
		Reset.Add(Index);
	}

	// Defaults that read other reset settings may move once those settled.
	auto DependsOnAnotherReset = [&](int32 Index) {
		// Dependents leads from a setting to those that depend on it, so this looks for Index in
		// the lists of the other reset settings.
		return Reset.ContainsByPredicate([&](int32 Other) {
			if (Other == Index)
			{
				return false;
			}
			const TArray<int32>* Found = Dependents.Find(Other);
			return Found && Found->Contains(Index);
		});
	};
	bool bChanged = false;
	// Suppose setting 0 takes its default from 1, and 1 from 2: the first pass can move 1, the
	// second 0, and the third finds nothing and stops. If the last allowed pass still changed
	// something, the defaults did not settle, and the first dependent setting is reported.
	for (int32 Pass = 0; Pass < MaxResettlePasses; ++Pass)
	{
		bChanged = false;
		for (int32 Index : Reset)
		{
			if (!DependsOnAnotherReset(Index))
			{
				continue;
			}
			UNorvaSetting* Setting = Settings[Index];
			const FString Default = GetDefaultValue(Setting);
			if (Default != Entries[Index].DefaultValue)
			{
				Entries[Index].DefaultValue = Default;
				NoteChange(Index);
				SetValue(Setting, Default);
				bChanged = true;
			}
		}
		if (!bChanged)
		{
			break;
		}
	}
	if (bChanged)
	{
		if (const int32* First = Reset.FindByPredicate(DependsOnAnotherReset))
		{
			ReportDependencyDepth(*First);
		}
	}
	return Apply(Filter, Starter, true);
}

void FNorvaSettingsModel::DiscardPendingChanges()
{
	// Has to come first: it gives the engine its applied values back, so the loop below only has
	// to correct Value.
	CancelLivePreviews(FSettingFilter());
	for (const int32 Index : SortedChangedEntries())
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting || Setting->ApplyMode == ENorvaSettingApplyMode::Immediate)
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		// OnApply settings go back to what the binding was given, settings that require a restart
		// to what is running now.
		const FString& InEffect = Setting->ApplyMode == ENorvaSettingApplyMode::OnApply ? Entry.Applied : Entry.Running;
		if (Entry.Value != InEffect)
		{
			Entry.Value = InEffect;
			NoteChange(Index);
			BroadcastSettingChanged(Index);
		}
	}
	PruneChangedEntries();
}

// Hands the values to the bindings again without changing an entry. Engine-kept values are
// skipped, and a running preview is handed over again so that it stays visible.
void FNorvaSettingsModel::ReapplyAll()
{
	OpenBatch();
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		if (!ValueSettingAt(Index) || IsSavedElsewhere(Index) || !Entries[Index].bLoaded)
		{
			continue;
		}
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		ApplyToBinding(Index, Entry.bLivePreview ? Entry.Value : Entry.Applied);
	}
	CloseBatch();
}

void FNorvaSettingsModel::SetDevicePlatformName(FName NewDevicePlatformName)
{
	if (NewDevicePlatformName == DevicePlatformName)
	{
		return;
	}
	// Must be gathered before the name changes, because HasPlatformDefault answers for the current
	// name.
	TArray<bool> HadPlatformDefault;
	for (UNorvaSetting* Setting : Settings)
	{
		HadPlatformDefault.Add(HasPlatformDefault(Setting));
	}
	DevicePlatformName = NewDevicePlatformName;
	OpenBatch();
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		if (!Setting || !Entry.bLoaded)
		{
			continue;
		}
		const FString PreviousDefault = Entry.DefaultValue;
		Entry.DefaultValue = GetDefaultValue(Setting);
		if (Entry.DefaultValue != PreviousDefault)
		{
			// Whether the value is stored depends on the default.
			NoteChange(Index);
		}
		// Only an entry that still holds its untouched default follows the platform. If 50 was
		// loaded as a default and the new one is 75, it moves to 75; if the player has since
		// chosen 60, the 60 stays and only DefaultValue changes.
		if (!Entry.bFromDefault || Entry.RevertValue.IsSet() || Entry.bKeepInStorage || Entry.bLivePreview || Entry.Value != Entry.LoadedValue ||
			Entry.Applied != Entry.LoadedValue || Entry.Running != Entry.LoadedValue || Entry.Value == Entry.DefaultValue)
		{
			continue;
		}
		// An engine-kept value is left to the engine unless the old or the new platform has a
		// default of its own, or the configuration applies defaults to unsaved values.
		if (IsSavedElsewhere(Index) && !Config.bApplyDefaultsWhenUnsaved && !HasPlatformDefault(Setting) && !HadPlatformDefault[Index])
		{
			continue;
		}
		const FString NewDefault = Entry.DefaultValue;
		Entry.Value = NewDefault;
		Entry.Applied = NewDefault;
		Entry.Running = NewDefault;
		// Moves along with the others, so the entry still counts as untouched at the next platform
		// change.
		Entry.LoadedValue = NewDefault;
		NoteChange(Index);
		ApplyToBinding(Index, NewDefault);
		CallValueSaved(Index, NewDefault);
		BroadcastSettingChanged(Index);
	}
	CloseBatch();
}

// ---------------------------------------------------------------------------
// FGCObject

void FNorvaSettingsModel::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(Collection);
	Collector.AddReferencedObjects(Settings);
	Collector.AddReferencedObject(Storage);
	Collector.AddReferencedObject(Config.Storage);
	Collector.AddReferencedObjects(BindingsToFinish);
}

FString FNorvaSettingsModel::GetReferencerName() const
{
	// The storage key tells several models apart in the engine's reference reports.
	return "FNorvaSettingsModel " + Config.StorageKey.GetKeyText();
}
