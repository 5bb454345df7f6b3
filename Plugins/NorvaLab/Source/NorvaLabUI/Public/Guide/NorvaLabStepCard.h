#pragma once
// The tour's step card, shown by the dock in play: the chapter and step
// header with the step pips, the step's line, its hint once due (or the
// target's), the key to press, a "Done" row during the done moment, the
// condition's status and the step's choice buttons. It follows the guide,
// the guide UI's done moment and the player's input device by itself.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabStepCard.generated.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class UTextBlock;
class UNorvaLabGuideChapter;
class UNorvaLabKeyHint;
class UNorvaLabStepPips;
class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIIcon;
struct FNorvaLabGuideChoice;

/** How a condition's status kind is shown. */
struct FNorvaLabStatusLook
{
	ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	ENorvaSettingsCoreUIColorRole ColorRole = ENorvaSettingsCoreUIColorRole::TextMuted;
	FText Label;
};

namespace NorvaLabUI
{
/** The icon, colour role and label of a status kind (ENorvaLabConditionStatus); unknown kinds look like None. */
FNorvaLabStatusLook GetStatusLook(uint8 Kind);
} // namespace NorvaLabUI

UCLASS()
class UNorvaLabStepCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the guide's state now. */
	void Refresh();

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Card;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> HeaderText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> LineText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> HintText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaLabStepPips> Pips;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	// Read by tests and the dock.
	UHorizontalBox* GetPromptRow() const { return PromptRow; }
	UNorvaSettingsCoreUIGlyph* GetPromptGlyph() const { return PromptGlyph; }
	UTextBlock* GetPromptText() const { return PromptText; }
	UHorizontalBox* GetDoneRow() const { return DoneRow; }
	UHorizontalBox* GetStatusRow() const { return StatusRow; }
	UNorvaSettingsCoreUIIcon* GetStatusIcon() const { return StatusIcon; }
	UTextBlock* GetStatusText() const { return StatusText; }
	UTextBlock* GetStatusDetail() const { return StatusDetail; }
	UHorizontalBox* GetButtonRow() const { return ButtonRow; }
	const TArray<TObjectPtr<UNorvaSettingsCoreUIButton>>& GetButtons() const { return Buttons; }
	/** The choice id of each of the buttons, in the same order. */
	const TArray<FName>& GetButtonIds() const { return ButtonIds; }
	UNorvaLabKeyHint* GetNextKeyHint() const { return NextKeyHint; }
	bool IsShowingDone() const { return bShowingDone; }
	ENorvaSettingsCoreUIColorRole GetStatusColor() const { return StatusColor; }

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	void ShowStep(UNorvaLabGuideChapter* Chapter, int32 StepIndex, bool bDone);
	void Clear();
	void SetStatus(uint8 Kind, const FText& Detail);
	void RebuildButtons(const TArray<FNorvaLabGuideChoice>& Choices);
	void AddButton(FName Id, const FText& Label, bool bPrimary);
	void HandleDoneMomentChanged();
	void RemoveBindings();

	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> PromptRow;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIGlyph> PromptGlyph;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> PromptText;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> DoneRow;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIIcon> DoneIcon;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> DoneText;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> StatusRow;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIIcon> StatusIcon;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> StatusText;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> StatusDetail;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> ButtonRow;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> WidthBox;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIButton>> Buttons;
	TArray<FName> ButtonIds;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> NextKeyHint;

	FDelegateHandle GuideChangedHandle;
	FDelegateHandle DoneMomentHandle;
	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> InputDevices;
	FDelegateHandle InputDevicesHandle;
	bool bShowingDone = false;
	ENorvaSettingsCoreUIColorRole StatusColor = ENorvaSettingsCoreUIColorRole::TextMuted;
};
