#pragma once
// The engine panel inside the dock: a "Last event" header with the guide's
// button and the Lab key's Close hint, the compact event graph, and a value
// column for the item the player focuses. One local player's; game thread.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabPanel.generated.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class UTextBlock;
class UNorvaLabEventGraph;
class UNorvaLabEventSubsystem;
class UNorvaLabGuideSubsystem;
class UNorvaLabKeyHint;
class UNorvaLabNodeCard;
class UNorvaSettingsCoreUIButton;
struct FNorvaLabEventRecord;

UCLASS()
class UNorvaLabPanel : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** The guide button's label, and its box only while a tour can be started or continued. */
	void UpdateGuideButton();
	/** The focused item's value card, or the value hint without one. */
	void RefreshValueCard();
	/** Starts or continues the guide for the panel's player. */
	void HandleGuideButtonClicked();

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	/** Set by the dock; not scaled by density. */
	float PanelHeight = 256.f;

	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<UBorder> Background;

	/** The dock refreshes and pins it. */
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabEventGraph> Graph;

	UPROPERTY(Transient) TObjectPtr<USizeBox> HeightBox;
	UPROPERTY(Transient) TObjectPtr<UHorizontalBox> HeaderRow;
	UPROPERTY(Transient) TObjectPtr<UTextBlock> HeaderText;
	UPROPERTY(Transient) TObjectPtr<UNorvaSettingsCoreUIButton> GuideButton;
	UPROPERTY(Transient) TObjectPtr<UNorvaLabKeyHint> CloseHint;
	UPROPERTY(Transient) TObjectPtr<USizeBox> ValueBox;
	UPROPERTY(Transient) TObjectPtr<UNorvaLabNodeCard> ValueCard;
	UPROPERTY(Transient) TObjectPtr<UTextBlock> ValueEmpty;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	void HandleEventRecorded(const FNorvaLabEventRecord& Record);
	UNorvaLabGuideSubsystem* GetGuide() const;
	UNorvaLabEventSubsystem* GetEvents() const;

	FDelegateHandle GuideChangedHandle;
	FDelegateHandle CardsChangedHandle;
	FDelegateHandle RecordedHandle;
};
