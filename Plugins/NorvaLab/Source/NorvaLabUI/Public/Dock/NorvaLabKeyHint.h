#pragma once
// The key hint of the showcase UI: the glyph of a key the player presses for
// a role (pause, Lab, accept, back, next) on the device they use, with a label.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabKeyHint.generated.h"

class UHorizontalBox;
class ULocalPlayer;
class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsCoreUIGlyph;
class UTextBlock;

UENUM()
enum class ENorvaLabHintKey : uint8
{
	Pause = 0,
	Lab = 1,
	Accept = 2,
	Back = 3,
	Next = 4,
};

UCLASS()
class UNorvaLabKeyHint : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	~UNorvaLabKeyHint() override;

	/** Shows the key of the role, with the label. */
	void SetKey(ENorvaLabHintKey InHint, const FText& InLabel);
	/** Finds the key again for the player's current input method. */
	void RefreshKey();

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIGlyph> Glyph;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> LabelText;

	ENorvaLabHintKey Hint = ENorvaLabHintKey::Pause;
	FText Label;
	FKey Key;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnInputMethodChanged() override { RefreshKey(); }

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> InputDevices;
	FDelegateHandle InputDevicesHandle;
};

namespace NorvaLabUI
{
/** The key a role has for the player on keyboard and mouse or on a gamepad. */
FKey GetHintKey(ENorvaLabHintKey Hint, const ULocalPlayer* LocalPlayer, bool bGamepad);
} // namespace NorvaLabUI
