#pragma once
// A border whose brush is a rounded box in a theme colour, with an optional
// outline; in high contrast a filled surface always gets a visible edge.

#include "Components/Border.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUISurface.generated.h"

UCLASS()
class UNorvaSettingsCoreUISurface : public UBorder
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUISurface();

	UFUNCTION(BlueprintCallable)
	void SetFilled(bool bInFilled);
	/** Clamped to 0..1. */
	UFUNCTION(BlueprintCallable)
	void SetFillOpacity(float InOpacity);
	/** Also turns the fill on. */
	UFUNCTION(BlueprintCallable)
	void SetFillRole(ENorvaSettingsCoreUIColorRole InRole);
	UFUNCTION(BlueprintCallable)
	void SetOutline(bool bInOutlined, ENorvaSettingsCoreUIColorRole InRole);
	UFUNCTION(BlueprintCallable)
	void SetRadius(ENorvaSettingsCoreUIRadius InRadius);

	bool IsFilled() const { return bFilled; }
	ENorvaSettingsCoreUIColorRole GetFillRole() const { return FillRole; }

	void Restyle();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bFilled = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole FillRole = ENorvaSettingsCoreUIColorRole::Surface;
	/** Multiplies the fill's alpha, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float FillOpacity = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIRadius Radius = ENorvaSettingsCoreUIRadius::Large;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOutlined = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole OutlineRole = ENorvaSettingsCoreUIColorRole::Outline;
	/** The outline of a control (the shape's control width) instead of a hairline. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bControlOutline = false;

	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
