#pragma once
// Lays its content out in units scaled by a DPI factor: at 2 the content
// sees half the area and is drawn twice as large.

#include "Widgets/SWidget.h"

class SDPIScaler : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDPIScaler) : _DPIScale(1.f) {}
		SLATE_ARGUMENT(float, DPIScale)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SDPIScaler"); }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }
	/** Values of 0 or below are taken as 1. */
	void SetDPIScale(float InDPIScale);
	float GetDPIScale() const { return DPIScale; }
	float GetRelativeLayoutScale(int32 ChildIndex, float LayoutScaleMultiplier) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	float DPIScale = 1.f;
};
