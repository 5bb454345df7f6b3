#pragma once
// How the game's sound leaves the machine: mono, the output mode (automatic,
// stereo or headphones), the dynamic range (full or night mode), the volume
// while the window is in the background, and the output device. The values
// go to the game instance's audio settings subsystem or to the engine's
// unfocused-volume multiplier; the output-mode and device options come from
// what the audio device reports. None reads the engine back. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingAudioOutputBindings.generated.h"

/** Every channel but the low-frequency one plays the same mix: "true" / "false". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingMonoAudioBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** "Auto", "Stereo" (fold down) or "Headphones" (binaural rendering), as far as the device offers them. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingOutputModeBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** More than one option: a stereo device without a spatialisation plug-in has nothing to choose. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
};

/** "Full" or "NightMode" (the night-mode compressor); the setting lists the options. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingDynamicRangeBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** "Play", "Lower" or "Mute" while the game window is in the background; the engine configuration is never written. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingBackgroundAudioBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The volume multiplier of the option "Lower". */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LowerVolume = 0.25f;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The option the engine's own multiplier stands for. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** "SystemDefault" or a device Id of the audio mixer; a saved device that is not connected stays chosen. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingOutputDeviceBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** The device list has been read and holds a device. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The system default, the devices by name, then a saved device that is not connected. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** The device in use, or that the chosen one is missing. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};
