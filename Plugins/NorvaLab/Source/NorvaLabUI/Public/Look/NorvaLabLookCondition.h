#pragma once
// A guide condition reached when the menus' look shows the wanted changes (a
// new layout, other themes tried, a density, then optionally a screen opened),
// and the target that points at the place where the next change is made.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabLookCondition.generated.h"

UCLASS()
class UNorvaLabLookCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	/** The layout must differ from the one in force when the step began. */
	UPROPERTY(EditAnywhere)
	bool bLayoutChanged = false;

	/** How many other themes must have been in force. */
	UPROPERTY(EditAnywhere)
	int32 ThemesToTry = 0;

	UPROPERTY(EditAnywhere)
	bool bNeedsDensity = false;

	UPROPERTY(EditAnywhere)
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Compact;

	/** A player who already has Density is asked for OtherDensity instead. */
	UPROPERTY(EditAnywhere)
	bool bOtherDensity = false;

	UPROPERTY(EditAnywhere)
	ENorvaSettingsCoreUIDensity OtherDensity = ENorvaSettingsCoreUIDensity::Standard;

	/** The step's line when OtherDensity is asked for. */
	UPROPERTY(EditAnywhere)
	FText OtherLine;

	/** Set: once the look is right, the step also waits for a screen of this class to open. */
	UPROPERTY(EditAnywhere)
	TSoftClassPtr<UUserWidget> ScreenAfter;
};

UCLASS()
class UNorvaLabLookTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	/** The pause-menu entry pointed at once the look is right; None: none. */
	UPROPERTY(EditAnywhere)
	FName ScreenEntry;
};
