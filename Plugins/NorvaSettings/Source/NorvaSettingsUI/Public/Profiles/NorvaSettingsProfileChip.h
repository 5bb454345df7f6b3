#pragma once
// The clickable chip in the settings screen's header: a profile icon, the
// active profile's name and the glyph of the key that opens the profiles
// screen. The host gives it the name, the two hint keys and the compact
// flag; the chip picks the key for the player's input method and follows
// its changes. Game thread.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Misc/CoreDelegates.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsProfileChip.generated.h"

class UBorder;
class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIIcon;
class USizeBox;
class UTextBlock;

UCLASS()
class UNorvaSettingsProfileChip : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsProfileChip();

	/** Shows the hint key that fits the player's input method; the glyph hides for an empty key. */
	void RefreshKey();
	/** None on touch or while the mouse pointer is in use; the gamepad key on a gamepad; else the keyboard key. */
	FKey GetShownKey() const;

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnInputMethodChanged() override { RefreshKey(); }
	void HandleClicked() override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Box;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIIcon> ProfileIcon;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> NameText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIGlyph> KeyGlyph;
	UPROPERTY(Transient) TObjectPtr<USizeBox> HeightBox;
	UPROPERTY(Transient) TObjectPtr<USizeBox> NameBox;

	FText ProfileName;
	FKey GamepadHintKey;
	FKey KeyboardHintKey;
	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> InputDevices;
	FDelegateHandle InputStateHandle;
	FSimpleMulticastDelegate OnClicked;
	bool bCompact = false;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
};
