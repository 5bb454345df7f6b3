#pragma once
// Limits its child's aspect ratio and, when it is smaller than a floor size,
// lays the child out at the floor size and scales it down to fit, centred.

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Widgets/SWidget.h"
#include "NorvaSettingsCoreUIRegion.generated.h"

class SNorvaSettingsCoreUIRegion : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIRegion) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIRegion"); }

	void SetContent(const TSharedRef<SWidget>& InContent);
	/** Largest width / height of the child (0: no limit); invalidates layout when it moved by more than 1e-8. */
	void SetMaxAspect(float InMaxAspect);
	/** Below this size the child is scaled down; invalidates layout when an axis moved by more than 0.0001. */
	void SetFloorSize(const FVector2D& InFloorSize);

	float GetMaxAspect() const { return MaxAspect; }
	const FVector2D& GetFloorSize() const { return FloorSize; }

protected:
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	float MaxAspect = 0.f;
	FVector2D FloorSize = FVector2D::ZeroVector;
};

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIRegion : public UContentWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIRegion() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

	/** At least 0. */
	void SetMaxAspect(float InMaxAspect);
	/** Each axis at least 0. */
	void SetFloorSize(FVector2D InFloorSize);

	TSharedPtr<SNorvaSettingsCoreUIRegion> GetSlateRegion() const { return Region; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** Largest width / height of the child; 0 is no limit. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MaxAspect = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector2D FloorSize = FVector2D(640.0, 360.0);

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SNorvaSettingsCoreUIRegion> Region;
};
