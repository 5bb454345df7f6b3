/*
 * Plain value structs that say how text, scroll bars, scroll boxes, editable text and buttons
 * look; nothing here draws. The chaining setters copy their argument into one field and return the
 * same struct, so a style can be built in a single expression. Each GetDefault hands out a
 * constant reference, so code that wants a variation copies the struct first and changes the copy.
 * Brushes, fonts and colours are members held by value, while a sound holds only a pointer to its
 * asset.
 */
#pragma once
// Widget styles.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "SlateTypes.generated.h"

// The setters return a reference to the object they were called on. Chaining on a temporary works
// when the result is copied in the same statement, but a reference kept to
// FTextBlockStyle().SetFont(F) dangles once that statement ends.
struct FTextBlockStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	// By default no shadow shows, since the offset is zero and the shadow colour has alpha 0.
	// Neither field has a setter, so a style with a shadow assigns both directly.
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;

	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont) { Font = InFont; return *this; }
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; return *this; }
	// ISlateStyle::GetWidgetStyle returns this reference when a set lacks the requested name, so
	// the object behind it must outlive that call.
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
	// Holds unless the constructor or SetThickness puts in another value.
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
	// A brush without a resource has nothing to draw, so an edge left alone shows no shadow. The
	// edges are independent: setting only TopShadowBrush leaves the other three empty.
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

// There are no chaining setters here: start from a copy of GetDefault or a fresh object and assign
// the fields.
struct FEditableTextStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FSlateBrush BackgroundImageSelected;
	FSlateBrush BackgroundImageComposing;
	FSlateBrush CaretImage;
	static const FEditableTextStyle& GetDefault();
};

/** A sound a widget plays: the sound asset (null plays nothing). Reflected, so sounds can be properties of assets. */
USTRUCT()
struct FSlateSound
{
	GENERATED_BODY()

	FSlateSound() = default;
	// Explicit, so that a bare object pointer does not silently become a sound where a setter such
	// as SetPressedSound expects one.
	explicit FSlateSound(UObject* InResource) : ResourceObject(InResource) {}
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResource) { ResourceObject = InResource; }
	// Compares the asset pointers, not the audio: two assets with the same content differ, and two
	// null sounds are equal.
	bool operator==(const FSlateSound& O) const { return ResourceObject == O.ResourceObject; }

private:
	UPROPERTY(EditAnywhere)
	UObject* ResourceObject = nullptr;
};

/** How a button looks in each state, its content padding and its sounds. */
struct FButtonStyle
{
	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FSlateColor NormalForeground = FLinearColor::White;
	FSlateColor HoveredForeground = FLinearColor::White;
	FSlateColor PressedForeground = FLinearColor::White;
	// Half the alpha of the other three foregrounds, so a disabled button's content looks faded.
	FSlateColor DisabledForeground = FLinearColor(1.f, 1.f, 1.f, 0.5f);
	/** Around the content while not pressed, and while pressed (content moves down a little). */
	FMargin NormalPadding;
	// Keep the sum of top and bottom equal in both paddings if pressing must not change the total
	// height. With 2 and 2 normally and 3 and 1 pressed, both add up to 4 and the content moves
	// down by 1.
	FMargin PressedPadding;
	FSlateSound PressedSlateSound;
	FSlateSound HoveredSlateSound;

	FButtonStyle& SetNormal(const FSlateBrush& In) { Normal = In; return *this; }
	FButtonStyle& SetHovered(const FSlateBrush& In) { Hovered = In; return *this; }
	FButtonStyle& SetPressed(const FSlateBrush& In) { Pressed = In; return *this; }
	FButtonStyle& SetDisabled(const FSlateBrush& In) { Disabled = In; return *this; }
	FButtonStyle& SetNormalForeground(const FSlateColor& In) { NormalForeground = In; return *this; }
	FButtonStyle& SetHoveredForeground(const FSlateColor& In) { HoveredForeground = In; return *this; }
	FButtonStyle& SetPressedForeground(const FSlateColor& In) { PressedForeground = In; return *this; }
	FButtonStyle& SetDisabledForeground(const FSlateColor& In) { DisabledForeground = In; return *this; }
	FButtonStyle& SetNormalPadding(const FMargin& In) { NormalPadding = In; return *this; }
	FButtonStyle& SetPressedPadding(const FMargin& In) { PressedPadding = In; return *this; }
	FButtonStyle& SetPressedSound(const FSlateSound& In) { PressedSlateSound = In; return *this; }
	FButtonStyle& SetHoveredSound(const FSlateSound& In) { HoveredSlateSound = In; return *this; }

	// Covers every field of the struct. A field added later must be added here too, or two styles
	// that differ only in it compare as equal.
	bool operator==(const FButtonStyle& O) const
	{
		return Normal == O.Normal && Hovered == O.Hovered && Pressed == O.Pressed && Disabled == O.Disabled
			&& NormalForeground == O.NormalForeground && HoveredForeground == O.HoveredForeground
			&& PressedForeground == O.PressedForeground && DisabledForeground == O.DisabledForeground
			&& NormalPadding == O.NormalPadding && PressedPadding == O.PressedPadding
			&& PressedSlateSound == O.PressedSlateSound && HoveredSlateSound == O.HoveredSlateSound;
	}

	/** The toolkit's button: rounded dark grey boxes, lighter when hovered, darker when pressed. */
	static const FButtonStyle& GetDefault();
};
