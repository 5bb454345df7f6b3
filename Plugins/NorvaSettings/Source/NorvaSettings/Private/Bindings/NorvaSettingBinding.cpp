/*
 * Gives every setting binding its default behaviour and the context of the call it is in. Each
 * Call wrapper puts the context in CallContext, runs the virtual method of the matching name and
 * restores the previous context on return. GetWorld and GetOtherSettingValue take no context
 * argument and read CallContext instead, so they find something only inside such a call. The
 * virtual defaults do nothing or give a neutral answer, and a binding overrides just what it
 * needs. The context's own lookups all pass through its optional ValueSource.
 */
#include "Bindings/NorvaSettingBinding.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

// ---------------------------------------------------------------------------
// FNorvaSettingContext

bool FNorvaSettingContext::GetSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const
{
	// Without a value source the answer is false and OutValue is not touched. The running and
	// applied lookups below follow the same rule and differ only in which value they ask the
	// source for.
	return ValueSource && ValueSource->GetValue(SettingTag, OutValue);
}

bool FNorvaSettingContext::GetSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const
{
	// The lookups by binding also need a class; a null one gives false before the source is asked.
	return ValueSource && BindingClass && ValueSource->GetValueByBinding(BindingClass, OutValue);
}

bool FNorvaSettingContext::GetRunningSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const
{
	return ValueSource && ValueSource->GetRunningValue(SettingTag, OutValue);
}

bool FNorvaSettingContext::GetRunningSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const
{
	return ValueSource && BindingClass && ValueSource->GetRunningValueByBinding(BindingClass, OutValue);
}

bool FNorvaSettingContext::GetAppliedSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const
{
	return ValueSource && ValueSource->GetAppliedValue(SettingTag, OutValue);
}

bool FNorvaSettingContext::GetAppliedSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const
{
	return ValueSource && BindingClass && ValueSource->GetAppliedValueByBinding(BindingClass, OutValue);
}

// ---------------------------------------------------------------------------
// UNorvaSettingBinding

/**
 * Puts the given context in the binding for one call and the previous one
 * back afterwards, so that a binding called from inside another call of the
 * same binding gets its outer context back.
 */
class UNorvaSettingBinding::FScopedCallContext
{
public:
	// The initialiser list saves the old pointer before the body overwrites it. Only the address
	// of the context is kept, so the context must outlive this object; in the wrappers it does,
	// because the caller holds it for the whole call.
	FScopedCallContext(UNorvaSettingBinding& InBinding, const FNorvaSettingContext& Context)
		: Binding(InBinding), Previous(InBinding.CallContext)
	{
		Binding.CallContext = &Context;
	}
	// Runs on every way out of the wrapper. If a call with context 1 leads to a call with context
	// 2, the inner end puts 1 back and the outer end puts back null.
	~FScopedCallContext() { Binding.CallContext = Previous; }
	// A copy would restore the same pointer a second time, at the wrong moment, so copying is
	// ruled out.
	FScopedCallContext(const FScopedCallContext&) = delete;
	FScopedCallContext& operator=(const FScopedCallContext&) = delete;

private:
	UNorvaSettingBinding& Binding;
	const FNorvaSettingContext* Previous;
};

// Null means that no call is running; the helpers that read the pointer test for it.
UNorvaSettingBinding::UNorvaSettingBinding()
	: CallContext(nullptr)
{
}

bool UNorvaSettingBinding::IsKeptOnReset() const
{
	// This answer and the two after it default to no, so a binding has to override them to claim
	// the behaviour.
	return false;
}

bool UNorvaSettingBinding::IsHoldOrToggle() const
{
	return false;
}

bool UNorvaSettingBinding::IsSavedElsewhere() const
{
	return false;
}

bool UNorvaSettingBinding::CanKeepValueForNextStart() const
{
	return true;
}

// The base makes no check, not even of the scope. An override that wants that one calls
// ValidateScope itself, as the colour vision and dynamic range bindings do.
void UNorvaSettingBinding::ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	(void)Setting;
	(void)SettingName;
	(void)Problems;
}

void UNorvaSettingBinding::CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const
{
	(void)InOutPaths;
}

bool UNorvaSettingBinding::ReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	(void)Context;
	(void)OutValue;
	// False comes with OutValue left as it was, so a caller must not take it for a value that was
	// read.
	return false;
}

void UNorvaSettingBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
}

bool UNorvaSettingBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	(void)Context;
	(void)OutValue;
	// Says that the binding has no default of its own. Bindings that can derive one override this,
	// as high contrast does from the system's state.
	return false;
}

bool UNorvaSettingBinding::IsSupported(const FNorvaSettingContext& Context)
{
	(void)Context;
	// A binding is available unless it says otherwise; output mode, for one, overrides this to
	// drop out when there is only one option.
	return true;
}

bool UNorvaSettingBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	(void)Context;
	(void)OutOptions;
	// Nothing is added. The audio overrides that return true append to the array without clearing
	// it, so whatever it held before stays in the list.
	return false;
}

bool UNorvaSettingBinding::StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
	return false;
}

bool UNorvaSettingBinding::HasSavedValue(const FNorvaSettingContext& Context)
{
	(void)Context;
	// The base answers yes without looking anything up; a binding that can tell must override it.
	return true;
}

void UNorvaSettingBinding::ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues)
{
	(void)Context;
	(void)Settings;
	(void)OutValues;
}

void UNorvaSettingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	(void)Context;
}

void UNorvaSettingBinding::ResetValues(const FNorvaSettingContext& Context)
{
	(void)Context;
}

void UNorvaSettingBinding::ValueSaved(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
}

void UNorvaSettingBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	(void)Context;
	(void)Value;
	(void)InOutFacts;
}

FText UNorvaSettingBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
	// The empty text agrees with the false from IsRestartNeeded below: by default no value asks
	// for a restart.
	return FText::GetEmpty();
}

bool UNorvaSettingBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	(void)Context;
	return false;
}

bool UNorvaSettingBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	(void)Context;
	(void)OutReason;
	// OutReason is not written here. CallGetLockReason empties it beforehand, so through the
	// wrapper an unlocked setting has no reason text.
	return false;
}

FText UNorvaSettingBinding::GetFallbackDisplayName(const FNorvaSettingContext& Context)
{
	(void)Context;
	return FText::GetEmpty();
}

FText UNorvaSettingBinding::GetFallbackDescription(const FNorvaSettingContext& Context)
{
	(void)Context;
	return FText::GetEmpty();
}

// Both outputs are left alone, which works because CallGetValueTest sets them first. A direct call
// would leave the caller's old values in place.
void UNorvaSettingBinding::GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable)
{
	(void)Context;
	(void)Value;
	(void)OutLabel;
	(void)bOutAvailable;
}

void UNorvaSettingBinding::PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
}

void UNorvaSettingBinding::PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value)
{
	(void)Context;
	(void)Value;
}

FText UNorvaSettingBinding::GetActionStatusText(const FNorvaSettingContext& Context)
{
	(void)Context;
	return FText::GetEmpty();
}

UWorld* UNorvaSettingBinding::GetWorld() const
{
	// The class default object belongs to no running game, so it gets no world. Any other binding
	// has one only during a wrapper call whose context holds a game instance.
	if (HasAnyFlags(RF_ClassDefaultObject) || !CallContext || !CallContext->GameInstance)
	{
		return nullptr;
	}
	return CallContext->GameInstance->GetWorld();
}

// ---------------------------------------------------------------------------
// Wrappers

bool UNorvaSettingBinding::CallReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	// The scope must be a named local: an unnamed temporary would end at the semicolon, and
	// ReadValue would run without its context. The result is computed before the scope ends. The
	// other wrappers are built in the same way.
	FScopedCallContext Scope(*this, Context);
	return ReadValue(Context, OutValue);
}

void UNorvaSettingBinding::CallApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	ApplyValue(Context, Value);
}

bool UNorvaSettingBinding::CallGetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	FScopedCallContext Scope(*this, Context);
	return GetDefaultValue(Context, OutValue);
}

bool UNorvaSettingBinding::CallIsSupported(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return IsSupported(Context);
}

bool UNorvaSettingBinding::CallGetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	FScopedCallContext Scope(*this, Context);
	// The array is handed on as it is, without being emptied, so a caller that wants only this
	// binding's options has to pass an empty one.
	return GetOptions(Context, OutOptions);
}

bool UNorvaSettingBinding::CallStoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	return StoreValueForNextStart(Context, Value);
}

bool UNorvaSettingBinding::CallHasSavedValue(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return HasSavedValue(Context);
}

void UNorvaSettingBinding::CallProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues)
{
	FScopedCallContext Scope(*this, Context);
	// OutValues is not cleared either, so proposals are added to a map that may already hold some.
	ProposeValues(Context, Settings, OutValues);
}

void UNorvaSettingBinding::CallFinishApplying(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	FinishApplying(Context);
}

void UNorvaSettingBinding::CallResetValues(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	ResetValues(Context);
}

void UNorvaSettingBinding::CallValueSaved(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	ValueSaved(Context, Value);
}

void UNorvaSettingBinding::CallGetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	FScopedCallContext Scope(*this, Context);
	// Facts are added to those the caller has already gathered; clearing the array here would lose
	// them.
	GetFacts(Context, Value, InOutFacts);
}

FText UNorvaSettingBinding::CallGetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	return GetRestartText(Context, Value);
}

bool UNorvaSettingBinding::CallIsRestartNeeded(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return IsRestartNeeded(Context);
}

bool UNorvaSettingBinding::CallGetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	FScopedCallContext Scope(*this, Context);
	// Emptied before the call, so an override that returns false or writes nothing cannot pass on
	// the reason of another setting.
	OutReason = FText::GetEmpty();
	return GetLockReason(Context, OutReason);
}

FText UNorvaSettingBinding::CallGetFallbackDisplayName(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return GetFallbackDisplayName(Context);
}

FText UNorvaSettingBinding::CallGetFallbackDescription(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return GetFallbackDescription(Context);
}

void UNorvaSettingBinding::CallGetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable)
{
	FScopedCallContext Scope(*this, Context);
	// Both outputs start as "no test": an empty label and not available. An override that writes
	// only one of them leaves the other with a defined value.
	OutLabel = FText::GetEmpty();
	bOutAvailable = false;
	GetValueTest(Context, Value, OutLabel, bOutAvailable);
}

void UNorvaSettingBinding::CallPlayValuePreview(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	PlayValuePreview(Context, Value);
}

void UNorvaSettingBinding::CallPreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value)
{
	FScopedCallContext Scope(*this, Context);
	PreviewPendingValue(Context, Value);
}

FText UNorvaSettingBinding::CallGetActionStatusText(const FNorvaSettingContext& Context)
{
	FScopedCallContext Scope(*this, Context);
	return GetActionStatusText(Context);
}

// ---------------------------------------------------------------------------
// Blueprint helpers

UNorvaSetting* UNorvaSettingBinding::GetOwningSetting() const
{
	// Walks up the chain of outer objects to the nearest setting. It is null for a binding that is
	// not inside one, which is why the option code tests the result before reading its tag.
	return GetTypedOuter<UNorvaSetting>();
}

bool UNorvaSettingBinding::GetOtherSettingValue(FGameplayTag SettingTag, FString& Value) const
{
	// Outside a wrapper call, or in a context without a value source, there is nothing to ask and
	// Value stays unchanged.
	if (!CallContext || !CallContext->ValueSource)
	{
		return false;
	}
	// The lookup writes to a local first, so the caller's Value is replaced only on success, even
	// if the source writes something before it fails.
	FString Found;
	if (!CallContext->ValueSource->GetValue(SettingTag, Found))
	{
		return false;
	}
	Value = MoveTemp(Found);
	return true;
}
