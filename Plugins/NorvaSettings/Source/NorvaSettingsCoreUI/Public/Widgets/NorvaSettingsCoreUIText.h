#pragma once
// A text block whose font, colour, case and line height come from a theme
// text role and colour role; restyled on every theme change.

#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIText.generated.h"

UCLASS()
class UNorvaSettingsCoreUIText : public UTextBlock
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIText();

	UFUNCTION(BlueprintCallable)
	void SetTextRole(ENorvaSettingsCoreUITextRole InRole);
	UFUNCTION(BlueprintCallable)
	void SetColorRole(ENorvaSettingsCoreUIColorRole InRole);
	/** Clamped to 0..1. */
	UFUNCTION(BlueprintCallable)
	void SetColorOpacity(float InOpacity);

	/** Both roles at once: one restyle when either changed. */
	void SetRoles(ENorvaSettingsCoreUITextRole InTextRole, ENorvaSettingsCoreUIColorRole InColorRole);
	/** The font size before scaling and the line-height percentage; 0 takes the role's, negative counts as 0. */
	void SetSizeOverrides(float InSize, float InLineHeight);

	ENorvaSettingsCoreUITextRole GetTextRole() const { return TextRole; }
	ENorvaSettingsCoreUIColorRole GetColorRole() const { return ColorRole; }
	float GetColorOpacity() const { return ColorOpacity; }

	/** Applies the roles with the theme view resolved now. */
	void Restyle();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUITextRole TextRole = ENorvaSettingsCoreUITextRole::Body;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole ColorRole = ENorvaSettingsCoreUIColorRole::Text;
	/** Multiplies the colour's alpha, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float ColorOpacity = 1.f;
	/** Font size before scaling; 0 uses the role's size. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float SizeOverride = 0.f;
	/** Line-height percentage; 0 uses the role's. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LineHeightOverride = 0.f;

	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
