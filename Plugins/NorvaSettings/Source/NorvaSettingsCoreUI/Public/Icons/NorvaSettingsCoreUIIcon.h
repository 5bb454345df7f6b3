#pragma once
// One of the framework's vector icons in a theme colour role, sized by the
// theme unless given a size, or the theme's picture for that icon when the
// theme replaces it. Follows theme changes while it is on screen.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIIcon.generated.h"

class SNorvaSettingsCoreUIIcon;

UCLASS()
class UNorvaSettingsCoreUIIcon : public UWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIIcon() { Visibility = ESlateVisibility::HitTestInvisible; }
	~UNorvaSettingsCoreUIIcon() override;

	UFUNCTION(BlueprintCallable)
	void SetIcon(ENorvaSettingsCoreUIIcon InIcon);
	UFUNCTION(BlueprintCallable)
	void SetColorRole(ENorvaSettingsCoreUIColorRole InRole);
	/** At least 0 (0: the theme's icon size); a move of 1e-8 or less is no change. */
	UFUNCTION(BlueprintCallable)
	void SetSize(float InSize);
	/** Clamped to 0..1; a move of 1e-8 or less is no change. */
	UFUNCTION(BlueprintCallable)
	void SetColorOpacity(float InOpacity);

	/** Pushes icon, side, colour and the theme's replacement picture into the Slate icon. */
	void RefreshIcon();
	/** The Slate icon while it exists. */
	TSharedPtr<SNorvaSettingsCoreUIIcon> GetSlateIcon() const { return MyIcon; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole ColorRole = ENorvaSettingsCoreUIColorRole::Text;
	/** Side of the square before density; 0 takes the theme's IconSize. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Size = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float ColorOpacity = 1.f;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	TSharedPtr<SNorvaSettingsCoreUIIcon> MyIcon;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
