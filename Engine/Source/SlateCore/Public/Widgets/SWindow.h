#pragma once
// A top-level surface: the game window. Its content fills its client size;
// the application lays it out, paints it and routes pointer input into it.

#include "Widgets/SWidget.h"

class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow) : _ClientSize(FVector2D(1920.0, 1080.0)), _Title(FText()) {}
		SLATE_ARGUMENT(FVector2D, ClientSize)
		SLATE_ARGUMENT(FText, Title)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SWindow"); }
	void SetContent(const TSharedRef<SWidget>& InContent);
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	FVector2D GetClientSizeInScreen() const { return Size; }
	FVector2D GetSizeInScreen() const { return Size; }
	void Resize(const FVector2D& NewClientSize);
	/** The window's geometry: origin at (0,0), one unit per pixel times the application's scale. */
	FGeometry GetWindowGeometryInScreen() const;
	const FText& GetTitle() const { return Title; }

	/** The elements of the last paint. */
	FSlateWindowElementList& GetElementList() { return ElementList; }
	const FSlateWindowElementList& GetElementList() const { return ElementList; }

protected:
	FVector2D ComputeDesiredSize(float) const override { return Size; }

private:
	FVector2D Size;
	FText Title;
	FSlateWindowElementList ElementList;
};
