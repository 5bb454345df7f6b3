#pragma once
// Reflected types of SettingDefinitionTests.cpp.

#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsTags.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/Object.h"
#include "SettingDefinitionTestTypes.generated.h"

/** Overrides nothing: the neutral behaviour of the interface. */
UCLASS()
class UNorvaSettingsTestNeutralBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()
};

/** Records the call context it sees, and can call itself again from inside a call. */
UCLASS()
class UNorvaSettingsTestProbeBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	const FNorvaSettingContext* Inner = nullptr;
	TArray<const FNorvaSettingContext*> Seen;
	bool bDefaultFound = false;
	FString DefaultRead;

	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override
	{
		Seen.Add(GetCallContext());
		if (Inner)
		{
			FString Ignored;
			const FNorvaSettingContext* Nested = Inner;
			Inner = nullptr;
			CallReadValue(*Nested, Ignored);
			Seen.Add(GetCallContext());
		}
		OutValue = "read";
		return &Context == GetCallContext();
	}
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override
	{
		(void)Context;
		bDefaultFound = GetOtherSettingValue(NorvaSettingsTags::Audio_Master, DefaultRead);
		OutValue = DefaultRead;
		return bDefaultFound;
	}
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override
	{
		(void)Context;
		return !OutReason.IsEmpty();
	}
	void GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable) override
	{
		(void)Context;
		(void)Value;
		Seen.Add(OutLabel.IsEmpty() && !bOutAvailable ? GetCallContext() : nullptr);
	}
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override
	{
		(void)Context;
		FNorvaSettingFact Fact;
		Fact.Text = FText::FromString(Value);
		InOutFacts.Add(Fact);
	}
	UWorld* WorldDuringCall = reinterpret_cast<UWorld*>(1);
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override
	{
		(void)Context;
		(void)Value;
		WorldDuringCall = GetWorld();
	}
};
