#pragma once
// Reflected types of CustomBindingTests.cpp: Blueprint-like custom bindings
// (script overrides of the Receive events) and a native subclass.

#include "Engine/LocalPlayer.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSetting.h"
#include "CustomBindingTestTypes.generated.h"

/** A game's own difficulty: a default, options on top of the parent's, proposals for other settings, a restart. */
UCLASS()
class UCustomTestDifficultyBinding : public UNorvaSettingCustomBinding
{
	GENERATED_BODY()

public:
	UFUNCTION(ScriptOverride = ReceiveApplyValue)
	void ScriptApplyValue(const FNorvaSettingContext& Context, const FString& Value) const
	{
		Applied.Add({Value, Context.LocalPlayer.Get()});
	}
	UFUNCTION(ScriptOverride = ReceiveGetDefaultValue)
	bool ScriptGetDefaultValue(const FNorvaSettingContext&, FString& Value) const
	{
		Value = "Hard";
		return true;
	}
	/** Calls the parent (the native default) first, as a Blueprint may. */
	UFUNCTION(ScriptOverride = ReceiveGetOptions)
	bool ScriptGetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& Options) const
	{
		bParentAnswered = UNorvaSettingCustomBinding::ReceiveGetOptions_Implementation(Context, Options);
		for (const char* Id : {"Easy", "Normal", "Hard"})
		{
			Options.Add({FName(Id), FText::FromString(Id)});
		}
		return true;
	}
	UFUNCTION(ScriptOverride = ReceiveProposeValues)
	void ScriptProposeValues(const FNorvaSettingContext&, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& Proposals) const
	{
		for (const UNorvaSetting* Setting : Settings)
		{
			if (Setting && Setting->GetBinding() == this)
			{
				Proposals.Add(Setting->Tag, "Easy");
			}
		}
	}
	UFUNCTION(ScriptOverride = ReceiveIsRestartNeeded)
	bool ScriptIsRestartNeeded(const FNorvaSettingContext&) const { return !Applied.IsEmpty(); }
	UFUNCTION(ScriptOverride = ReceiveGetRestartText)
	FText ScriptGetRestartText(const FNorvaSettingContext&, const FString& Value) const
	{
		return FText::FromString("Restart to play on " + Value);
	}

	struct FApplied
	{
		FString Value;
		const ULocalPlayer* Player = nullptr;
	};
	mutable TArray<FApplied> Applied;
	mutable bool bParentAnswered = true;
};

/** A native subclass overriding a native default: the feature does not exist here. */
UCLASS()
class UCustomTestMissingFeatureBinding : public UNorvaSettingCustomBinding
{
	GENERATED_BODY()

public:
	bool ReceiveIsSupported_Implementation(const FNorvaSettingContext&) const override { return false; }
};
