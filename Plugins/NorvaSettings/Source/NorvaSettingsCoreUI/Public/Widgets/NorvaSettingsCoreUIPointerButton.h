#pragma once
// A button for the mouse and touch only: it never takes keyboard or gamepad
// focus, and shows a rounded theme fill while hovered and pressed.

#include "Components/Button.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIPointerButton.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIPointerButton : public UButton
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIPointerButton();

	void SetHoverFill(bool bInHoverFill);
	/** Padding around the content before scaling; restyles when it changed. */
	void SetContentPadding(const FMargin& InPadding);
	bool HasHoverFill() const { return bHoverFill; }

	void Restyle();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	/** Corner radius of the hover and press fills. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIRadius Radius = ENorvaSettingsCoreUIRadius::Small;
	/** Padding before scaling. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FMargin ContentPadding = FMargin(0.f);

	bool bHoverFill = true;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
