#pragma once
// A tour step that asks the player to change the look of the menus, and the
// target that points at where the next change is made: the pause menu's
// Look entry, then the matching row of the Layout and Theme screen, then a
// pause-menu entry once the look is done.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabLookCondition.generated.h"

class UNorvaLabLookSubsystem;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

/** What the player has to do next for a look step. */
UENUM(BlueprintType)
enum class ENorvaLabLookGoal : uint8
{
	Layout = 0,
	Themes = 1,
	Density = 2,
	Screen = 3,
	None = 4,
};

UCLASS()
class UNorvaLabLookCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	/** The layout must differ from the one in force when the step began. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bLayoutChanged = false;

	/** How many other themes (distinct, not the starting one) must have been in force. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 ThemesToTry = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bNeedsDensity = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Compact;

	/** When the player already has Density as the step is prepared, OtherDensity is asked instead. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bOtherDensity = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ENorvaSettingsCoreUIDensity OtherDensity = ENorvaSettingsCoreUIDensity::Standard;

	/** The step's line when OtherDensity is asked. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText OtherLine;

	/** When set, the step also waits for a screen of this class to open once the look is done. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TSoftClassPtr<UUserWidget> ScreenAfter;

	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	FString GetStatusText() const override;

	UFUNCTION()
	void HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen);

	/** What the player has to do next; None once reached or without a look. */
	ENorvaLabLookGoal GetGoal() const;
	/** The layout, themes and density asked are in force (the screen aside). */
	bool IsLookSet() const;
	int32 GetThemesTried() const { return ThemesTried.Num(); }
	bool UsesOtherDensity() const { return bUseOtherDensity; }

private:
	void HandleLookChanged();
	void Evaluate();
	ENorvaSettingsCoreUIDensity GetWantedDensity() const { return bUseOtherDensity ? OtherDensity : Density; }

	TWeakObjectPtr<UNorvaLabLookSubsystem> Look;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
	FDelegateHandle LookChangedHandle;
	FName StartLayout;
	FName StartTheme;
	TSet<FName> ThemesTried;
	bool bLookSet = false;
	bool bUseOtherDensity = false;
};

UCLASS()
class UNorvaLabLookTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	/** The pause-menu entry pointed at once the look is done. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName ScreenEntry;

	bool Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const override;

	/** The goal of the active step's look condition when this is its target; else Layout. */
	ENorvaLabLookGoal GetGoal(const FNorvaLabConditionContext& Context) const;
};
