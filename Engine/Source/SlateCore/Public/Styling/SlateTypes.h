#pragma once
// Widget styles.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"

struct FTextBlockStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;

	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont) { Font = InFont; return *this; }
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; return *this; }
	static const FTextBlockStyle& GetDefault();
};

/** How a scroll bar draws: its track (background and the slots before and after the thumb), the thumb in its three states, and its thickness. */
struct FScrollBarStyle
{
	FScrollBarStyle();
	FSlateBrush HorizontalBackgroundImage;
	FSlateBrush VerticalBackgroundImage;
	FSlateBrush VerticalTopSlotImage;
	FSlateBrush HorizontalTopSlotImage;
	FSlateBrush VerticalBottomSlotImage;
	FSlateBrush HorizontalBottomSlotImage;
	FSlateBrush NormalThumbImage;
	FSlateBrush HoveredThumbImage;
	FSlateBrush DraggedThumbImage;
	float Thickness = 9.f;

	FScrollBarStyle& SetHorizontalBackgroundImage(const FSlateBrush& In) { HorizontalBackgroundImage = In; return *this; }
	FScrollBarStyle& SetVerticalBackgroundImage(const FSlateBrush& In) { VerticalBackgroundImage = In; return *this; }
	FScrollBarStyle& SetVerticalTopSlotImage(const FSlateBrush& In) { VerticalTopSlotImage = In; return *this; }
	FScrollBarStyle& SetHorizontalTopSlotImage(const FSlateBrush& In) { HorizontalTopSlotImage = In; return *this; }
	FScrollBarStyle& SetVerticalBottomSlotImage(const FSlateBrush& In) { VerticalBottomSlotImage = In; return *this; }
	FScrollBarStyle& SetHorizontalBottomSlotImage(const FSlateBrush& In) { HorizontalBottomSlotImage = In; return *this; }
	FScrollBarStyle& SetNormalThumbImage(const FSlateBrush& In) { NormalThumbImage = In; return *this; }
	FScrollBarStyle& SetHoveredThumbImage(const FSlateBrush& In) { HoveredThumbImage = In; return *this; }
	FScrollBarStyle& SetDraggedThumbImage(const FSlateBrush& In) { DraggedThumbImage = In; return *this; }
	FScrollBarStyle& SetThickness(float In) { Thickness = In; return *this; }
	static const FScrollBarStyle& GetDefault();
};

/** The shadows a scroll box draws at an edge that has more content beyond it. */
struct FScrollBoxStyle
{
	FSlateBrush TopShadowBrush = FSlateNoResource();
	FSlateBrush BottomShadowBrush = FSlateNoResource();
	FSlateBrush LeftShadowBrush = FSlateNoResource();
	FSlateBrush RightShadowBrush = FSlateNoResource();

	FScrollBoxStyle& SetTopShadowBrush(const FSlateBrush& In) { TopShadowBrush = In; return *this; }
	FScrollBoxStyle& SetBottomShadowBrush(const FSlateBrush& In) { BottomShadowBrush = In; return *this; }
	FScrollBoxStyle& SetLeftShadowBrush(const FSlateBrush& In) { LeftShadowBrush = In; return *this; }
	FScrollBoxStyle& SetRightShadowBrush(const FSlateBrush& In) { RightShadowBrush = In; return *this; }
	static const FScrollBoxStyle& GetDefault();
};

struct FEditableTextStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FSlateBrush BackgroundImageSelected;
	FSlateBrush BackgroundImageComposing;
	FSlateBrush CaretImage;
	static const FEditableTextStyle& GetDefault();
};

/** A sound a widget plays: the sound asset (null plays nothing). */
struct FSlateSound
{
	FSlateSound() = default;
	explicit FSlateSound(UObject* InResource) : ResourceObject(InResource) {}
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResource) { ResourceObject = InResource; }
	bool operator==(const FSlateSound& O) const { return ResourceObject == O.ResourceObject; }

private:
	UObject* ResourceObject = nullptr;
};
