#pragma once
// The two per-player camera settings. Their bindings store the value in the
// player's camera settings subsystem; the camera modifiers read it there
// every frame, so nothing is read back from the camera.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingCameraBindings.generated.h"

/** The player's field of view, degrees across a 16:9 picture. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingFieldOfViewBinding : public UNorvaSettingCameraBinding
{
	GENERATED_BODY()

public:
	/** The field of view the game's cameras are built for; the player's value takes its place. */
	UPROPERTY(EditAnywhere)
	float DesignFieldOfView = 90.0f;

	/** On views narrower than 16:9 keep the horizontal angle instead of the vertical one. */
	UPROPERTY(EditAnywhere)
	bool bKeepHorizontalOnNarrowViews = true;

	/** Also change views of camera actors (cinematic or placed cameras). */
	UPROPERTY(EditAnywhere)
	bool bApplyToCameraActors = false;

	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Not while a head-mounted display renders. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** Whether the game locks the field of view now, and the angles the value gives on this screen. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** The strength of camera shakes: 0 turns them off, 1 is the game's own. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingCameraShakeBinding : public UNorvaSettingCameraBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};
