/*
 * The UMG widget keeps the elevation and the theme binding, while the Slate box it builds keeps
 * the finished look and paints it. A change of look reaches the box through SetShadow, and a
 * change of child through SetContent. The box does not override its desired size, so the shadow
 * takes no room in layout.
 */
#pragma once
// A content widget that draws a soft drop shadow of elevation 0 to 3 under
// its content (elevations below 2 and high contrast draw none).

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/SWidget.h"
#include "NorvaSettingsCoreUIShadow.generated.h"

/** Paints a nine-sliced shadow brush around its child, below it. */
class SNorvaSettingsCoreUIShadowBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIShadowBox) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIShadowBox"); }

	void SetContent(const TSharedRef<SWidget>& InContent);
	/** Stores the look and invalidates paint. */
	void SetShadow(const FSlateBrush& InBrush, float InOffsetY, float InSpread, const FLinearColor& InColor);

	const FSlateBrush& GetShadowBrush() const { return ShadowBrush; }
	float GetShadowOffsetY() const { return ShadowOffsetY; }
	float GetShadowSpread() const { return ShadowSpread; }
	const FLinearColor& GetShadowColor() const { return ShadowColor; }

protected:
	// Const, so it can only read the look SetShadow stored. By Slate's rule it returns the highest
	// layer used, which keeps later widgets above this one.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	// Held by value, so the brush passed to SetShadow need not outlive the call.
	FSlateBrush ShadowBrush;
	float ShadowOffsetY = 0.f;
	float ShadowSpread = 0.f;
	FLinearColor ShadowColor = FLinearColor::Transparent;
};

UCLASS()
class UNorvaSettingsCoreUIShadow : public UContentWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIShadow();

	/** Below 1 is 0, above 3 is 3. */
	UFUNCTION(BlueprintCallable)
	void SetElevation(int32 InElevation);
	int32 GetElevation() const { return Elevation; }

	// Null until RebuildWidget has made the box.
	TSharedPtr<SNorvaSettingsCoreUIShadowBox> GetShadowBox() const { return ShadowBox; }

	void Restyle();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	// UMG can add the child after the box exists, so content must also be settable outside
	// Construct.
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	// The default is the lowest elevation that draws a shadow. SetElevation(5) gives 3 and
	// SetElevation(-1) gives 0.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 Elevation = 2;

	TSharedPtr<SNorvaSettingsCoreUIShadowBox> ShadowBox;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
