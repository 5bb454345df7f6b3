/*
 * Each widget takes its arguments once in Construct and keeps its settings as plain members, which
 * the setters change afterwards. SBox and SBorder hold one child through SCompoundWidget, while
 * SSpacer and SImage are leaves that report a desired size of their own. Brushes come in as
 * pointers where null means none, but are stored as optional copies, so the caller's brush need
 * not outlive the call. FOptionalSize lets the size limits of SBox be absent without a separate
 * flag.
 */
#pragma once
// Single-child widgets: SBox (size limits), SBorder (a brush behind content),
// SSpacer (empty space), SImage (a brush at its image size).

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/SWidget.h"

/** FOptionalSize: a size or "not set". */
struct FOptionalSize
{
	// An unset size is stored as -1, so passing -1 explicitly also means "not set". Zero is a real
	// size: FOptionalSize(0.f).IsSet() is true.
	FOptionalSize() = default;
	// Implicit, so that a plain float works where a size is expected, as in WidthOverride(100.f).
	FOptionalSize(float InSize) : Size(InSize) {}
	bool IsSet() const { return Size != Unset; }
	// Returns -1 when nothing is set, so check IsSet before using the result in layout arithmetic.
	float Get() const { return Size; }
	// Two unset sizes are equal, because both hold the same marker.
	bool operator==(const FOptionalSize& O) const { return Size == O.Size; }
	static constexpr float Unset = -1.f;

private:
	float Size = Unset;
};

class SBox : public SCompoundWidget
{
public:
	// The size and aspect attributes are missing from this list and so start unset; reading one
	// gives an FOptionalSize that is itself unset. Padding likewise reads as a default FMargin.
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill) {}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MinAspectRatio)
		SLATE_ATTRIBUTE(FOptionalSize, MaxAspectRatio)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SBox"); }
	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetHAlign(EHorizontalAlignment HAlign);
	void SetVAlign(EVerticalAlignment VAlign);
	void SetPadding(const FMargin& InPadding);
	void SetWidthOverride(FOptionalSize InWidthOverride);
	void SetHeightOverride(FOptionalSize InHeightOverride);
	void SetMinDesiredWidth(FOptionalSize In);
	void SetMinDesiredHeight(FOptionalSize In);
	void SetMaxDesiredWidth(FOptionalSize In);
	void SetMaxDesiredHeight(FOptionalSize In);
	void SetMinAspectRatio(FOptionalSize In);
	void SetMaxAspectRatio(FOptionalSize In);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	// Takes the field by reference, so one body can serve the setters of different limits.
	void SetSize(FOptionalSize& Target, FOptionalSize Value);
	// Held as sizes rather than attributes: a getter passed as an argument is not stored in these
	// fields.
	FOptionalSize WidthOverride, HeightOverride, MinDesiredWidth, MinDesiredHeight, MaxDesiredWidth, MaxDesiredHeight;
	FOptionalSize MinAspectRatio, MaxAspectRatio;
};

class SBorder : public SCompoundWidget
{
public:
	// Unlike SBox, a border has a padding of 2 on every side unless told otherwise.
	// _ForegroundColor is left out of the list and stays unset, so IsSet can tell "not given" from
	// a chosen colour. The scale of (1, 1) leaves the desired size as it is.
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(2.f)), _BorderImage(nullptr),
		  _BorderBackgroundColor(FLinearColor::White), _ColorAndOpacity(FLinearColor::White), _DesiredSizeScale(FVector2D::UnitVector)
	{
	}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
		SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(FVector2D, DesiredSizeScale)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SBorder"); }
	void SetContent(const TSharedRef<SWidget>& InContent);
	// Returns a reference to what the slot holds; copy it to keep the widget beyond a later
	// SetContent.
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	/** The brush is copied; null draws no background. */
	void SetBorderImage(const FSlateBrush* InBrush);
	void SetBorderBackgroundColor(const FSlateColor& InColor);
	void SetPadding(const FMargin& InPadding);
	void SetHAlign(EHorizontalAlignment HAlign);
	void SetVAlign(EVerticalAlignment VAlign);
	void SetDesiredSizeScale(const FVector2D& InScale);
	const TOptional<FSlateBrush>& GetBorderImage() const { return BorderImage; }
	const FSlateColor& GetBorderBackgroundColor() const { return BorderBackgroundColor; }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	// Empty when there is no background brush, which differs from a brush that is present but has
	// nothing to draw.
	TOptional<FSlateBrush> BorderImage;
	FSlateColor BorderBackgroundColor = FLinearColor::White;
	FVector2D DesiredSizeScale = FVector2D::UnitVector;
};

class SSpacer : public SLeafWidget
{
public:
	// Construct reads the size attribute once, so a bound function is not asked again; later
	// changes go through SetSize.
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D::ZeroVector) {}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size.Get(); }
	FName GetType() const override { return FName("SSpacer"); }
	void SetSize(const FVector2D& InSize);
	FVector2D GetSize() const { return SpacerSize; }

protected:
	// Ignores the float parameter and reports the stored size unchanged.
	FVector2D ComputeDesiredSize(float) const override { return SpacerSize; }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
		const FWidgetStyle&, bool) const override
	{
		// Nothing was drawn, so no layer is used up and whatever is painted next can start from
		// the same one.
		return LayerId;
	}

private:
	FVector2D SpacerSize;
};

class SImage : public SLeafWidget
{
public:
	// _DesiredSizeOverride starts unset and then reads as an empty optional, so leaving it out and
	// passing an empty optional give the same result from Get.
	SLATE_BEGIN_ARGS(SImage) : _Image(nullptr), _ColorAndOpacity(FLinearColor::White) {}
		SLATE_ARGUMENT(const FSlateBrush*, Image)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(TOptional<FVector2D>, DesiredSizeOverride)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SImage"); }
	/** The brush is copied; null draws nothing. */
	void SetImage(const FSlateBrush* InBrush);
	void SetColorAndOpacity(const FSlateColor& InColor);
	void SetDesiredSizeOverride(const TOptional<FVector2D>& InSize);
	// Check that the optional holds a value before reading the brush, since an image may have been
	// given null.
	const TOptional<FSlateBrush>& GetImage() const { return Image; }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TOptional<FSlateBrush> Image;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	// An empty optional means no override, whereas a stored zero vector is an override of zero
	// size.
	TOptional<FVector2D> DesiredSizeOverride;
};
