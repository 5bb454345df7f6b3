#pragma once
// Bindings that change one engine value each without the game user
// settings: the display gamma, the frame-rate caps for menus and the
// background, the game world's speed and the screen margins (safe zone).
// None reads the engine back: the model keeps the value it saved itself.
// Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "NorvaSettingEngineDisplayBindings.generated.h"

/** The engine's display gamma ("Brightness"), a number above 0. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingDisplayGammaBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** Frames per second while a menu is open or the window is in the background; 0 is no cap. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingFrameRateCapBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The cap this binding sets. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsFrameRateCap Cap = ENorvaSettingsFrameRateCap::Menu;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** The game world's speed as a share of normal speed (0.01 to 1). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingGameSpeedBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The game switches the setting on before players see it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOfferInThisGame = false;

	/** Shown as a warning while the speed is below normal; nothing when empty. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText SlowedNotice;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** The margin of each side as a share of the screen, 0 to 0.45, through the engine's safe-zone variables. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingScreenMarginsBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;

	/** The margin in effect (0 to 0.45). */
	static float GetCurrentMargin();
	/** The framework's safe-zone values are on. */
	static bool AreOverridesActive();
	/** The margins are re-applied when the game viewport is resized (only while the margin is above 0). */
	static bool IsWatchingViewport();
	/** Module stop: removes the viewport callback; the variables keep their values. */
	static void RemoveViewportWatch();
};

/** The performance overlay's level: an ENorvaSettingsOverlayLevel name ("Off", "FrameRate", "FrameTimes", "Detailed"). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingPerformanceOverlayBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;

	/** The level of an enumerator's short name, ignoring case; false for any other text. */
	static bool ParseOverlayLevel(const FString& Text, ENorvaSettingsOverlayLevel& OutLevel);
};

namespace NorvaSettings
{
/**
 * Writes the safe-zone variables for a margin of Margin per side, scaled by
 * the share of the monitor that shows the game window (the primary when
 * none is known) that the game viewport covers; Margin 0 takes the
 * framework's values off again. Then tells safe-zone widgets.
 */
void ApplyScreenMargins(float Margin);
} // namespace NorvaSettings
