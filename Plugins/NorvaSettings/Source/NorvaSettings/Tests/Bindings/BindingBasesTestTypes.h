/*
 * Small bindings that give the binding tests something to drive. Those built on
 * UNorvaSettingGameUserSettingsBinding only edit state shared by the whole batch: the
 * UGameUserSettings object together with a pending-work mark, or the pending quality levels.
 * Applying and saving are left to the finishing step, which the tests reach through a model or by
 * calling it directly. The custom bindings play the part of Blueprint classes, with functions that
 * take the place of a Receive event named in ScriptOverride; an event without such a function
 * keeps its native default.
 */
#pragma once
// Reflected types of BindingBasesTests.cpp.

#include "Bindings/NorvaSettingBindingBases.h"
#include "ComponentRecreateRenderStateContext.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "EngineLoop.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Scalability.h"
#include "Support/SettingsModelTestFixture.h"
#include "UnrealEngine.h"
#include "BindingBasesTestTypes.generated.h"

/** "<W>x<H>": edits the resolution and marks the resolution work. */
UCLASS()
class UBasesTestResolutionBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext&, const FString& Value) override
	{
		UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
		FString Width;
		FString Height;
		// "1920x1080" splits at the "x" into "1920" and "1080". Text without a lower-case "x"
		// fails here and leaves both the settings and the pending work as they were.
		if (Settings && Value.Split(TEXT("x"), &Width, &Height, ESearchCase::CaseSensitive))
		{
			Settings->SetScreenResolution(FIntPoint(FCString::Atoi(*Width), FCString::Atoi(*Height)));
			// Marked only after a successful edit, so a value that could not be split causes no
			// work when the batch finishes.
			MarkPendingWork(ENorvaSettingsGameUserSettingsWork::Resolution);
		}
	}
};

/** "Limit<N>": edits the frame-rate limit and marks the frame-pacing work. */
UCLASS()
class UBasesTestFrameRateBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext&, const FString& Value) override
	{
		UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
		if (Settings && Value.StartsWith(TEXT("Limit"), ESearchCase::CaseSensitive))
		{
			// RightChop(5) drops the five letters of "Limit", so "Limit60" leaves "60" and sets
			// 60.0f. The prefix check above must keep the same length.
			Settings->SetFrameRateLimit(float(FCString::Atoi(*Value.RightChop(5))));
			MarkPendingWork(ENorvaSettingsGameUserSettingsWork::FramePacing);
		}
	}
};

/** A quality level name: edits the shadow group of the batch's levels. */
UCLASS()
class UBasesTestShadowBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext&, const FString& Value) override
	{
		int32 Level = 0;
		if (NorvaSettings::ParseQualityLevel(Value, Level))
		{
			// Only the pending copy changes here. The engine's own levels follow when the batch
			// finishes, so a test can edit other groups of the same copy in between.
			NorvaSettings::GetPendingQualityLevels().ShadowQuality = Level;
		}
	}
};

/** Overrides nothing: every operation gives its native default. */
UCLASS()
class UBasesTestPlainCustomBinding : public UNorvaSettingCustomBinding
{
	GENERATED_BODY()
};

/** A Blueprint that implements only ReceiveApplyValue. */
UCLASS()
class UBasesTestApplyOnlyCustomBinding : public UNorvaSettingCustomBinding
{
	GENERATED_BODY()

public:
	UFUNCTION(ScriptOverride = ReceiveApplyValue)
	void ScriptApplyValue(const FNorvaSettingContext&, const FString& Value) const { Applied.Add(Value); }
	// Mutable because the function that fills it is const, like the event it replaces. Values are
	// added in call order, so the last entry is the latest one applied.
	mutable TArray<FString> Applied;
};

/** A Blueprint of a value the game keeps itself, with options, facts and a lock of its own. */
UCLASS()
class UBasesTestGameValueCustomBinding : public UNorvaSettingCustomBinding
{
	GENERATED_BODY()

public:
	UFUNCTION(ScriptOverride = ReceiveReadValue)
	bool ScriptReadValue(const FNorvaSettingContext&, FString& Value) const
	{
		Value = GameValue;
		return true;
	}
	UFUNCTION(ScriptOverride = ReceiveGetOptions)
	bool ScriptGetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& Options) const
	{
		// The order is part of the test: "Fast" is expected at index 1.
		Options.Add({FName("Slow"), FText::FromString("Slow")});
		Options.Add({FName("Fast"), FText::FromString("Fast")});
		return true;
	}
	UFUNCTION(ScriptOverride = ReceiveGetFacts)
	void ScriptGetFacts(const FNorvaSettingContext&, const FString& Value, TArray<FNorvaSettingFact>& Facts) const
	{
		// Adds to the array instead of replacing it, so facts the caller already holds stay in
		// front.
		Facts.Add({ENorvaSettingFactStyle::Warning, FText::FromString("About " + Value)});
	}
	UFUNCTION(ScriptOverride = ReceiveGetLockReason)
	bool ScriptGetLockReason(const FNorvaSettingContext&, FText& Reason) const
	{
		Reason = FText::FromString("Set by the server");
		return true;
	}
	// Deliberately the second option: a read of "Fast" cannot be mistaken for a fall-back to the
	// first option, "Slow".
	FString GameValue = "Fast";
};
