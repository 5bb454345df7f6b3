/*
 * Provides a setting binding that answers from plain fields and records each call, so tests can
 * check which calls reached it, in what order and with what values. Every override goes through
 * Record, which adds to the binding's own list and, while a log is attached, to a log shared by
 * all bindings of one collection, where the order across settings can be read. The collection
 * builder creates the settings, gives them such bindings and attaches its log, then detaches it
 * when destroyed. A small context provider hands the model the test's own objects and the real
 * clock.
 */
#include "Bindings/ScriptedTestBinding.h"

#include "GameplayTagsManager.h"
#include "HAL/PlatformTime.h"

// ---------------------------------------------------------------------------
// FScriptedBindingLog

TArray<FString> FScriptedBindingLog::Only(const FString& Operation) const
{
	// Entries look like "Test.Volume.ApplyValue=0.5". The value is cut off at the first '=' before
	// the last dot is searched, otherwise the dot in "0.5" would be taken and the operation read
	// as "5". The last dot is the right one because tag names contain dots themselves. Matching
	// entries are returned whole, value included.
	TArray<FString> Result;
	for (const FString& Entry : Entries)
	{
		int32 End = INDEX_NONE;
		const bool bHasValue = Entry.FindChar('=', End);
		const FString Head = bHasValue ? Entry.Left(End) : Entry;
		int32 Dot = INDEX_NONE;
		// An entry without a dot has no log name in front and is compared as a whole.
		const FString Op = Head.FindLastChar('.', Dot) ? Head.Mid(Dot + 1) : Entry;
		if (Op == Operation)
		{
			Result.Add(Entry);
		}
	}
	return Result;
}

// ---------------------------------------------------------------------------
// UScriptedTestBinding

void UScriptedTestBinding::Record(const char* Operation, const FString& Value)
{
	// Kept even when no log is attached, so the binding's own list stays complete.
	Calls.Add({FName(Operation), Value});
	if (Log)
	{
		FString Entry = LogName + "." + Operation;
		// An empty value adds no '=', so in the log a call with an empty value looks the same as a
		// call that carries none.
		if (!Value.IsEmpty())
		{
			Entry += "=" + Value;
		}
		Log->Entries.Add(MoveTemp(Entry));
	}
}

int32 UScriptedTestBinding::CountCalls(FName Operation) const
{
	int32 Count = 0;
	for (const FScriptedBindingCall& Call : Calls)
	{
		Count += Call.Operation == Operation ? 1 : 0;
	}
	return Count;
}

// Keeps call order and includes empty values, so the result has as many elements as CountCalls
// returns for the same operation.
TArray<FString> UScriptedTestBinding::ValuesOf(FName Operation) const
{
	TArray<FString> Values;
	for (const FScriptedBindingCall& Call : Calls)
	{
		if (Call.Operation == Operation)
		{
			Values.Add(Call.Value);
		}
	}
	return Values;
}

// Names in call order with repeats kept. Without drops operations that a test does not care about,
// so that the rest can be compared as an exact sequence.
TArray<FString> UScriptedTestBinding::Operations(const TArray<FString>& Without) const
{
	TArray<FString> Result;
	for (const FScriptedBindingCall& Call : Calls)
	{
		const FString Name = Call.Operation.ToString();
		if (!Without.Contains(Name))
		{
			Result.Add(Name);
		}
	}
	return Result;
}

bool UScriptedTestBinding::ReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	(void)Context;
	Record("ReadValue");
	// An unset EngineValue plays an engine that cannot be read: the call is still recorded, but
	// OutValue stays untouched.
	if (!EngineValue)
	{
		return false;
	}
	OutValue = *EngineValue;
	return true;
}

void UScriptedTestBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	Record("ApplyValue", Value);
	// With the flag off, a later ReadValue still returns the old value, as if the engine had not
	// taken the new one. The callback runs last, so it sees the stored value and may replace it.
	if (bApplySetsEngineValue)
	{
		EngineValue = Value;
	}
	if (OnApplyValue)
	{
		OnApplyValue(Context, Value);
	}
}

bool UScriptedTestBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	Record("GetDefaultValue");
	// The function wins over the fixed value, and its result is final: when it returns false,
	// DefaultValue is not tried.
	if (DefaultFunction)
	{
		return DefaultFunction(Context, OutValue);
	}
	if (!DefaultValue)
	{
		return false;
	}
	OutValue = *DefaultValue;
	return true;
}

bool UScriptedTestBinding::IsSupported(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("IsSupported");
	return bSupported;
}

bool UScriptedTestBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	Record("GetOptions");
	// The function takes precedence here too. The fixed list replaces the contents of OutOptions
	// instead of adding to them.
	if (OptionsFunction)
	{
		return OptionsFunction(Context, OutOptions);
	}
	if (!Options)
	{
		return false;
	}
	OutOptions = *Options;
	return true;
}

// The value is only recorded, not kept: the result is scripted, and EngineValue does not change.
bool UScriptedTestBinding::StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	Record("StoreValueForNextStart", Value);
	return bStoreValueForNextStartResult;
}

bool UScriptedTestBinding::HasSavedValue(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("HasSavedValue");
	return bHasSavedValue;
}

void UScriptedTestBinding::ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& InSettings, TMap<FGameplayTag, FString>& OutValues)
{
	(void)Context;
	(void)InSettings;
	Record("ProposeValues");
	// Proposes everything scripted without looking at the settings asked for, so a test can also
	// offer values for settings outside the request. A tag already in OutValues gets the new
	// value.
	for (const auto& [Tag, Value] : Proposals)
	{
		OutValues.Add(Tag, Value);
	}
}

void UScriptedTestBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	// Recorded before the callback, so anything the callback triggers appears later in the log.
	Record("FinishApplying");
	if (OnFinishApplying)
	{
		OnFinishApplying(Context);
	}
}

// Leaves EngineValue alone; a test that needs a reset to take effect does it in the callback.
void UScriptedTestBinding::ResetValues(const FNorvaSettingContext& Context)
{
	Record("ResetValues");
	if (OnResetValues)
	{
		OnResetValues(Context);
	}
}

void UScriptedTestBinding::ValueSaved(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	Record("ValueSaved", Value);
}

void UScriptedTestBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	(void)Context;
	Record("GetFacts", Value);
	// Appends, so facts that were in the list before the call stay in front.
	InOutFacts.Append(Facts);
}

FText UScriptedTestBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	Record("GetRestartText", Value);
	return RestartText;
}

bool UScriptedTestBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("IsRestartNeeded");
	return bRestartNeeded;
}

bool UScriptedTestBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	(void)Context;
	Record("GetLockReason");
	// Whether the reason is set decides the lock, not its text: a reason that is set but empty
	// still locks.
	if (!LockReason)
	{
		return false;
	}
	OutReason = *LockReason;
	return true;
}

FText UScriptedTestBinding::GetFallbackDisplayName(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("GetFallbackDisplayName");
	return FallbackDisplayName;
}

FText UScriptedTestBinding::GetFallbackDescription(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("GetFallbackDescription");
	return FallbackDescription;
}

void UScriptedTestBinding::GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable)
{
	(void)Context;
	Record("GetValueTest", Value);
	OutLabel = TestLabel;
	bOutAvailable = bTestAvailable;
}

void UScriptedTestBinding::PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	Record("PlayValuePreview", Value);
}

void UScriptedTestBinding::PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	Record("PreviewPendingValue", Value);
}

FText UScriptedTestBinding::GetActionStatusText(const FNorvaSettingContext& Context)
{
	(void)Context;
	Record("GetActionStatusText");
	return ActionStatusText;
}

// ---------------------------------------------------------------------------
// FScriptedContextProvider

void FScriptedContextProvider::GetContext(FNorvaSettingContext& OutContext) const
{
	// Starts from a default context so that nothing the caller left in the other fields survives.
	OutContext = FNorvaSettingContext();
	OutContext.GameInstance = GameInstance;
	OutContext.LocalPlayer = LocalPlayer;
	OutContext.PlayerController = PlayerController;
}

// Real time, not scripted: for a test, time only moves on by actually passing.
double FScriptedContextProvider::GetTimeSeconds() const
{
	return FPlatformTime::Seconds();
}

// ---------------------------------------------------------------------------
// Collections

FGameplayTag MakeTestTag(const FString& TagName)
{
	// Passing false makes a missing tag come back invalid instead of being reported as an error.
	// Looking first lets tests share tag names, as the tag manager outlives each test.
	const FGameplayTag Existing = FGameplayTag::RequestGameplayTag(FName(TagName), false);
	if (Existing.IsValid())
	{
		return Existing;
	}
	return UGameplayTagsManager::Get().AddNativeGameplayTag(FName(TagName));
}

FScriptedTestCollection::FScriptedTestCollection()
	: Collection(NewObject<UNorvaSettingsCollection>())
{
}

FScriptedTestCollection::~FScriptedTestCollection()
{
	// The bindings outlive the builder until the next collection; they must not write into its log.
	for (UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		// Settings without a binding, or with one of another class, give null here and have no log
		// to detach.
		if (UScriptedTestBinding* Binding = BindingOf(Setting))
		{
			Binding->Log = nullptr;
		}
	}
}

// An empty TagName leaves the setting without a tag and the binding without a log name, so its log
// entries begin with the dot.
void FScriptedTestCollection::Setup(UNorvaSetting* Setting, const FString& TagName, ENorvaSettingApplyMode ApplyMode,
	ENorvaSettingScope Scope, int32 CategoryIndex, bool bWithBinding)
{
	if (!TagName.IsEmpty())
	{
		Setting->Tag = MakeTestTag(TagName);
	}
	Setting->ApplyMode = ApplyMode;
	Setting->Scope = Scope;
	if (bWithBinding)
	{
		UScriptedTestBinding* Binding = NewObject<UScriptedTestBinding>(Setting);
		// Points at a member of this builder, which is why the destructor has to clear it.
		Binding->Log = &Log;
		Binding->LogName = TagName;
		Setting->SetBinding(Binding);
	}
	TArray<FNorvaSettingsCategory>& Categories = Collection->Categories;
	// Fills any gap with default categories: index 2 on an empty collection creates 0, 1 and 2.
	// CategoryIndex must not be negative, because the loop would then add nothing and the access
	// below would be out of range.
	while (int32(Categories.Num()) <= CategoryIndex)
	{
		Categories.AddDefaulted();
	}
	Categories[CategoryIndex].Settings.Add(Setting);
}

UNorvaSettingToggle* FScriptedTestCollection::AddToggle(const FString& TagName, ENorvaSettingApplyMode ApplyMode, bool bDefault,
	ENorvaSettingScope Scope, int32 CategoryIndex)
{
	UNorvaSettingToggle* Toggle = Add<UNorvaSettingToggle>(TagName, ApplyMode, Scope, CategoryIndex);
	Toggle->bDefaultValue = bDefault;
	return Toggle;
}

// Options get an id only. Pass an empty list when the binding is to supply the options.
UNorvaSettingChoice* FScriptedTestCollection::AddChoice(const FString& TagName, const TArray<FString>& OptionIds,
	ENorvaSettingApplyMode ApplyMode, ENorvaSettingScope Scope, int32 CategoryIndex)
{
	UNorvaSettingChoice* Choice = Add<UNorvaSettingChoice>(TagName, ApplyMode, Scope, CategoryIndex);
	for (const FString& Id : OptionIds)
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Id);
		Choice->Options.Add(Option);
	}
	return Choice;
}

UNorvaSettingSlider* FScriptedTestCollection::AddSlider(const FString& TagName, ENorvaSettingApplyMode ApplyMode, float Default,
	ENorvaSettingScope Scope, int32 CategoryIndex)
{
	UNorvaSettingSlider* Slider = Add<UNorvaSettingSlider>(TagName, ApplyMode, Scope, CategoryIndex);
	Slider->DefaultValue = Default;
	return Slider;
}

// The apply mode is fixed to Immediate, so unlike the other Add functions this one does not let
// the caller choose it.
UNorvaSettingAction* FScriptedTestCollection::AddAction(const FString& TagName, ENorvaSettingScope Scope, int32 CategoryIndex)
{
	return Add<UNorvaSettingAction>(TagName, ENorvaSettingApplyMode::Immediate, Scope, CategoryIndex);
}

// Returns null for a null setting, for one without a binding and for one bound to another class,
// so callers can test the result alone.
UScriptedTestBinding* FScriptedTestCollection::BindingOf(const UNorvaSetting* Setting)
{
	return Setting ? Cast<UScriptedTestBinding>(Setting->GetBinding()) : nullptr;
}
