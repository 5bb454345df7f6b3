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
