#pragma once
// Enhanced Input modifiers that apply a player's settings inside the input
// processing, every frame: sensitivity, axis inversion and stick shaping
// (radial dead zones and a response curve). Each names its settings by tag
// and reads them through a cached read record, so a frame costs a counter
// compare per setting; the model is consulted only after a setting changed.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "InputModifiers.h"
#include "Math/Vector2D.h"
#include "UObject/Interface.h"
#include "NorvaSettingsInputModifiers.generated.h"

class INorvaSettingsPlayerSettingsSource;
class UInputAction;
class ULocalPlayer;

UENUM(BlueprintType)
enum class ENorvaSettingsStickJob : uint8
{
	Movement = 0,
	Camera = 1,
};

/** An input object (modifier, trigger) that reads settings of the player. */
UINTERFACE(MinimalAPI)
class UNorvaSettingsInputSettingsUser : public UInterface
{
	GENERATED_BODY()
};

class INorvaSettingsInputSettingsUser
{
	GENERATED_BODY()

public:
	/** Adds the set tags of the settings this object reads, skipping those already in the array. */
	virtual void GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const = 0;
};

namespace NorvaSettingsInput
{
/** Adds Tag when it is set and not yet in the array. */
void AddUsedTag(TArray<FGameplayTag>& InOutTags, const FGameplayTag& Tag);
} // namespace NorvaSettingsInput

/**
 * One setting read by one input object, cached until the player's settings
 * change. A failed read reports a setup problem once per settings change.
 */
struct FNorvaSettingsSettingRead
{
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TWeakPtr<INorvaSettingsPlayerSettingsSource> Subsystem;
	/** The player's change counter when the cache was filled. */
	int32 ChangeCount = 0;
	FGameplayTag Tag;
	FString ValueText;
	double NumericValue = 0.0;
	bool bResult = false;
	bool bHasNumber = false;
	bool bCacheValid = false;

	/**
	 * Reads the setting with Tag of the player of PlayerInput, which must be
	 * of RequiredKind (a setting kind class: slider, toggle or choice). True
	 * when it was read; ValueText, NumericValue and bHasNumber hold the result.
	 */
	bool Read(const UEnhancedPlayerInput* PlayerInput, const FGameplayTag& InTag, const UClass* RequiredKind, const UObject* ProblemContext);

	/** Read, and the setting has a number. */
	bool ReadNumber(const UEnhancedPlayerInput* PlayerInput, const FGameplayTag& InTag, const UClass* RequiredKind, const UObject* ProblemContext,
		double& OutNumber);
};

/** Scales the axes by the player's sensitivity settings (and their aiming share while aiming). */
UCLASS(Config = Input, meta = (DisplayName = "Norva Settings Sensitivity"))
class UNorvaSettingsSensitivityModifier : public UInputModifier, public INorvaSettingsInputSettingsUser
{
	GENERATED_BODY()

public:
	UNorvaSettingsSensitivityModifier();

	/** Overall sensitivity (a slider). */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag SettingTag;
	/** Share of the vertical axis (a slider). */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag VerticalSettingTag;
	/** Share while aiming (a slider); read only when AimAction is set. */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag AimSettingTag;
	/** The action that means aiming. */
	UPROPERTY(EditInstanceOnly, BlueprintReadOnly)
	TObjectPtr<UInputAction> AimAction;
	/** Fixed per-axis factors. */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FVector AxisMultipliers = FVector(1.0, 1.0, 1.0);

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
	void GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const override;

private:
	FNorvaSettingsSettingRead OverallRead;
	FNorvaSettingsSettingRead VerticalRead;
	FNorvaSettingsSettingRead AimRead;
};

/** Flips the axes whose invert toggle is on. */
UCLASS(Config = Input, meta = (DisplayName = "Norva Settings Invert"))
class UNorvaSettingsInvertModifier : public UInputModifier, public INorvaSettingsInputSettingsUser
{
	GENERATED_BODY()

public:
	UNorvaSettingsInvertModifier();

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag InvertXTag;
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag InvertYTag;
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag InvertZTag;

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
	void GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const override;

private:
	FNorvaSettingsSettingRead ReadX;
	FNorvaSettingsSettingRead ReadY;
	FNorvaSettingsSettingRead ReadZ;
};

/** Radial inner and outer dead zones and a response curve from the player's stick settings. */
UCLASS(Config = Input, meta = (DisplayName = "Norva Settings Stick"))
class UNorvaSettingsStickModifier : public UInputModifier, public INorvaSettingsInputSettingsUser
{
	GENERATED_BODY()

public:
	UNorvaSettingsStickModifier();

	/** Which stick this is; only the settings screens use it. */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	ENorvaSettingsStickJob Job = ENorvaSettingsStickJob::Movement;
	/** Inner dead zone (a slider, share of the travel). */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag DeadZoneTag;
	/** Outer dead zone (a slider, share of the travel that counts as full). */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag OuterDeadZoneTag;
	/** Response curve (a choice: Low, Medium, High). */
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite)
	FGameplayTag CurveTag;

	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
	void GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const override;

private:
	FNorvaSettingsSettingRead DeadZoneRead;
	FNorvaSettingsSettingRead OuterRead;
	FNorvaSettingsSettingRead CurveRead;
};

/** How a stick's travel maps to its output. */
USTRUCT(BlueprintType)
struct FNorvaSettingsStickShape
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float InnerDeadZone = 0.2f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float OuterDeadZone = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CurveExponent = 1.0f;
};

namespace NorvaSettings
{
/** The shaped output (0..1) of a stick travel. */
float ShapeMagnitude(float Magnitude, const FNorvaSettingsStickShape& Shape);
/** A 2-D stick value shaped along its own direction; exactly zero for a (near) zero value. */
FVector2D ShapeStick(const FVector2D& Value, const FNorvaSettingsStickShape& Shape);
/** The exponent of a response-curve option: Low 1.5, Medium 2, High 3 (any case), anything else 1. */
float CurveExponentOf(const FString& OptionText);
} // namespace NorvaSettings
