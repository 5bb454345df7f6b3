#pragma once
// Volume sliders: the main volume, one sound class, one submix, one control
// bus of the audio modulation plug-in (reached only by reflection), the
// voice-chat class the engine's audio settings name, and a "channel" level
// the game reads and applies itself. Values are linear gains; the first five
// go to the game instance's audio settings subsystem. None reads the engine
// back. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingVolumeBindings.generated.h"

class USoundClass;
class USoundSubmix;

/** The output volume of the main submix; any gain of 0 or more. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingMainVolumeBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** Base of the volume bindings with a target asset. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVolumeTargetBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The target is not picked yet: the setting stays hidden and validation only informs. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bHiddenUntilSet = false;

	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
};

/** The volume of one sound class (and its children) through the subsystem's sound mix; any gain of 0 or more. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSoundClassVolumeBinding : public UNorvaSettingVolumeTargetBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<USoundClass> SoundClass;

	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** The output volume of one submix, 0 to 1. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubmixVolumeBinding : public UNorvaSettingVolumeTargetBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<USoundSubmix> Submix;

	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** The global mix value of one control bus of the audio modulation plug-in, 0 to 1. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingControlBusVolumeBinding : public UNorvaSettingVolumeTargetBinding
{
	GENERATED_BODY()

public:
	/** A SoundControlBus; any object, because the plug-in is never linked. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UObject> Bus;

	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Also reports, once, a plug-in whose bus-mix function is missing or changed. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** The volume of the sound class the engine's audio settings name for voice chat; any gain of 0 or more. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVOIPVolumeBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** A level the game reads from the model and applies itself; offered only while something uses the setting. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingChannelBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};
