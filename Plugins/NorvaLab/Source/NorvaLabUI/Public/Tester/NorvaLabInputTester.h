#pragma once
// The input tester: an overlay panel that shows live, for one local player,
// what the input system receives: the device in use, every action of the
// player's current key mappings with its keys, whether it is active now and
// its value, the panels products add, both gamepad triggers and the latest
// mouse look movement. It only shows; it changes nothing in the game.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGameConditions.h"
#include "InputCoreTypes.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabInputTester.generated.h"

class UBorder;
class UHorizontalBox;
class UInputAction;
class UNorvaLabPinIcon;
class UNorvaSettingsCoreUIEdgeFade;
class UNorvaSettingsCoreUIProgressBar;
class UNorvaSettingsCoreUIText;
class UScrollBox;
class USizeBox;
class UTextBlock;
class UVerticalBox;
class UNorvaLabTriggersAndMouse;

/** The widgets of one action's row. */
struct FNorvaLabTesterRow
{
	TWeakObjectPtr<UInputAction> Action;
	USizeBox* Root = nullptr;
	UBorder* Background = nullptr;
	UNorvaSettingsCoreUIText* NameText = nullptr;
	UHorizontalBox* KeyBox = nullptr;
	UNorvaLabPinIcon* Pin = nullptr;
	UNorvaSettingsCoreUIText* StateText = nullptr;
	/** Only for actions whose value is not a bool. */
	UTextBlock* ValueText = nullptr;
	UNorvaSettingsCoreUIText* ValueStateText = nullptr;
	bool bActive = false;
};

/** A painted cross with a line from its centre along the latest look movement. */
UCLASS()
class UNorvaLabMouseCross : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaLabMouseCross() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** x right, y up; longer vectors are cut to length 1. Repaints only on a move of more than 0.001. */
	void SetDelta(const FVector2D& InDelta);

	FVector2D Delta = FVector2D::ZeroVector;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};

/** The two trigger bars with their values and the mouse cross: the last block of the tester. Index 0 is the left trigger. */
UCLASS()
class UNorvaLabTriggersAndMouse : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	TArray<TObjectPtr<UTextBlock>> TriggerLabels;
	UPROPERTY(Transient)
	TArray<TObjectPtr<USizeBox>> TriggerLabelBoxes;
	UPROPERTY(Transient)
	TArray<TObjectPtr<USizeBox>> TriggerRows;
	UPROPERTY(Transient)
	TArray<TObjectPtr<USizeBox>> TriggerBarBoxes;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIProgressBar>> TriggerBars;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UTextBlock>> TriggerValues;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabMouseCross> MouseCross;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> MouseLabel;
	/** The latest look value. */
	FVector2D MouseDelta = FVector2D::ZeroVector;
	/** A trigger was pressed since the block was constructed. */
	bool bTriggersSeen = false;

	/** The trigger bars, values and labels, and the cross, from this frame's input. */
	void Update(float FrameSeconds);
	/** The glyph label of the left (0) or right (1) trigger in the player's glyph family, else its built-in name. */
	FText TriggerLabel(int32 Index) const;

protected:
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
};

UCLASS()
class UNorvaLabInputTester : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	TObjectPtr<UBorder> Plate;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> TitleText;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> DeviceText;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> RowList;
	UPROPERTY(Transient)
	TObjectPtr<UScrollBox> RowScroll;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIEdgeFade> RowFade;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> PartList;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UUserWidget>> ProductParts;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabTriggersAndMouse> TriggersAndMouse;
	/** Every widget made for the rows. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UWidget>> RowWidgets;

	TArray<FNorvaLabTesterRow> Rows;
	/** Clock of the scroll pacing, in seconds; unset: the platform's. */
	TFunction<double()> TimeSource;
	double LastScrollSeconds = 0.0;
	bool bHasScrolled = false;
	/** Room the dock needs below the panel; the dock writes it, then refreshes the theme. */
	float BottomInset = 0.f;

	/** The rows anew from the player's current mappings. */
	void RebuildRows();
	/** The device line from the player's input method and gamepad family. */
	void RefreshDeviceLine();
	/** Each row's active state and value; a row that turns on is scrolled into view. */
	void UpdateRows();
	/** Scrolls the row into view, at most once every half second. */
	void ScrollRowIntoView(UWidget* RowRoot);
	/** Adds each product's tester panel once. */
	void BuildProductParts();

	/** The keyboard and mouse keys as words ("W A S D", "Mouse"); empty for fewer than two words without a mouse movement key. */
	static FText KeysText(const TArray<FKey>& Keys);
	/** The action's value as text: empty for a bool action, else "%.2f" per shown component. */
	FText ValueOf(const UInputAction* Action) const;
	/** The action's object name without "IA_" and any prefix up to its last underscore, as the engine shows names. */
	static FString GetActionDisplayName(const UInputAction* Action);

	void SynchronizeProperties() override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

private:
	/** The row area takes the height that is left, and shrinks with it. */
	void StretchRowArea();
	class UEnhancedPlayerInput* GetPlayerInput() const;
};

/** An input-action condition that counts its action only while the input tester is shown in play. */
UCLASS()
class UNorvaLabTesterActionCondition : public UNorvaLabInputActionCondition
{
	GENERATED_BODY()

public:
	bool AcceptsAction(const FInputActionInstance& Instance) const override;
	FString GetStatusText() const override;
};
