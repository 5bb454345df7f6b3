#pragma once
// One row of the profiles screen: a profile with its state (active, or in
// use by another local player), or the "New Profile" row. Choosing it fires
// OnActivated; a profile another player uses cannot be chosen.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "NorvaSettingsProfileRow.generated.h"

class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIPlayerBadge;
class UNorvaSettingsProfileRow;
class UTextBlock;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnProfileRowActivated, UNorvaSettingsProfileRow* /*Row*/);

UCLASS()
class UNorvaSettingsProfileRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	/** The item identifier of the "New Profile" row. */
	static const FName NewProfileItem;

	/** Empty for the "New Profile" row; "Active", "In use" or empty otherwise. */
	FText GetStateText() const;

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void BuildDefaultWidgetTree() override;
	FName GetRowItem() const override;
	FText GetRowName() const override;
	FText GetActionLabel() const override;
	bool IsInteractive() const override;
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override { return ENorvaSettingsCoreUINarrationRole::Button; }
	FText GetValueText() const override { return FText::GetEmpty(); }
	UWidget* BuildValueWidget() override;
	EHorizontalAlignment GetValueAlignment() const override { return HAlign_Right; }
	bool AllowStackedValue() const override { return false; }
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	void Activate() override;
	void OnRowClicked() override { TryActivate(); }

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIIcon> StateIcon;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIPlayerBadge> StateBadge;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> StateText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIIcon> LeadingIcon;

	FName ProfileId;
	FText ProfileName;
	bool bActive = false;
	/** The number of another local player who uses the profile; 0 when none. */
	int32 InUseByPlayer = 0;
	FNorvaSettingsOnProfileRowActivated OnActivated;
	bool bNewProfileRow = false;
};
