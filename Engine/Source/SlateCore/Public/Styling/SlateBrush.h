#pragma once
// How a box is drawn: nothing, a plain or nine-sliced image, a border, or a
// rounded box with corner radii and an outline. A brush without a resource
// draws in its tint colour (a solid fill); one with a texture draws the
// texture's pixels times the tint.

#include "CoreMinimal.h"
#include "Math/Box2D.h"
#include "Math/Vector4.h"
#include "Styling/SlateColor.h"
#include "SlateBrush.generated.h"

class UObject;

UENUM()
namespace ESlateBrushDrawType
{
	enum Type : uint8
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

UENUM()
namespace ESlateBrushTileType
{
	enum Type : uint8
	{
		NoTile,
		Horizontal,
		Vertical,
		Both,
	};
}

enum class ESlateBrushRoundingType : uint8
{
	FixedRadius,
	HalfHeightRadius,
};

/** Corner radii (top-left, top-right, bottom-right, bottom-left), outline colour and width. */
struct FSlateBrushOutlineSettings
{
	FSlateBrushOutlineSettings() = default;
	explicit FSlateBrushOutlineSettings(float UniformRadius) : CornerRadii(UniformRadius) {}
	FSlateBrushOutlineSettings(const FVector4& InRadii, const FSlateColor& InColor, float InWidth)
		: CornerRadii(InRadii), Color(InColor), Width(InWidth)
	{
	}
	FVector4 CornerRadii = FVector4(0.0);
	FSlateColor Color = FLinearColor::Transparent;
	float Width = 0.f;
	ESlateBrushRoundingType RoundingType = ESlateBrushRoundingType::FixedRadius;
	bool bUseBrushTransparency = false;

	bool operator==(const FSlateBrushOutlineSettings& O) const
	{
		return CornerRadii == O.CornerRadii && Color == O.Color && Width == O.Width && RoundingType == O.RoundingType;
	}
};

/**
 * Reflected, so brushes can be properties of assets (the resource object is
 * a reference the collector follows); the outline and the UV region have no
 * text form here.
 */
USTRUCT()
struct FSlateBrush
{
	GENERATED_BODY()

	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	/** Size of the image in slate units (what an SImage asks for). */
	UPROPERTY(EditAnywhere)
	FVector2D ImageSize = FVector2D(32.0, 32.0);
	/** Nine-slice margin for Box and Border, in 0..1 of the image. */
	UPROPERTY(EditAnywhere)
	FMargin Margin;
	UPROPERTY(EditAnywhere)
	FSlateColor TintColor = FLinearColor::White;
	FSlateBrushOutlineSettings OutlineSettings;
	UPROPERTY(EditAnywhere)
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	UPROPERTY(EditAnywhere)
	ESlateBrushTileType::Type Tiling = ESlateBrushTileType::NoTile;
	/** The texture or material drawn; null draws a solid fill. */
	UPROPERTY(EditAnywhere)
	UObject* ResourceObject = nullptr;
	UPROPERTY(EditAnywhere)
	FName ResourceName;
	/** The part of the texture drawn, in 0..1 (a min above the max flips); unset draws all of it. */
	FBox2f UVRegion;

	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResource) { ResourceObject = InResource; }
	const FVector2D& GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InSize) { ImageSize = InSize; }
	FName GetResourceName() const { return ResourceName; }
	FLinearColor GetTint(const class FWidgetStyle& InWidgetStyle) const { return TintColor.GetColor(InWidgetStyle); }
	const FBox2f& GetUVRegion() const { return UVRegion; }
	void SetUVRegion(const FBox2f& InUVRegion) { UVRegion = InUVRegion; }
	bool HasUObject() const { return ResourceObject != nullptr; }

	bool operator==(const FSlateBrush& O) const
	{
		return ImageSize == O.ImageSize && Margin == O.Margin && TintColor == O.TintColor && OutlineSettings == O.OutlineSettings
			&& DrawAs == O.DrawAs && Tiling == O.Tiling && ResourceObject == O.ResourceObject && ResourceName == O.ResourceName
			&& UVRegion == O.UVRegion;
	}
	bool operator!=(const FSlateBrush& O) const { return !(*this == O); }
};

/** A solid fill of one colour. */
struct FSlateColorBrush : FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		TintColor = InColor;
		DrawAs = ESlateBrushDrawType::Image;
		ImageSize = FVector2D(16.0, 16.0);
	}
	explicit FSlateColorBrush(const FColor& InColor) : FSlateColorBrush(FLinearColor(InColor)) {}
};

/** A texture (or other resource object) stretched over the box. */
struct FSlateImageBrush : FSlateBrush
{
	FSlateImageBrush(UObject* InResourceObject, const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White,
		ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile)
	{
		ResourceObject = InResourceObject;
		ImageSize = InImageSize;
		TintColor = InTint;
		Tiling = InTiling;
		DrawAs = ESlateBrushDrawType::Image;
	}
};

/** A nine-slice box: the margins (0..1 of the image) keep their size at the corners, the middle stretches. */
struct FSlateBoxBrush : FSlateBrush
{
	FSlateBoxBrush(UObject* InResourceObject, const FMargin& InMargin, const FSlateColor& InTint = FLinearColor::White)
	{
		ResourceObject = InResourceObject;
		Margin = InMargin;
		TintColor = InTint;
		DrawAs = ESlateBrushDrawType::Box;
	}
	FSlateBoxBrush(UObject* InResourceObject, const FVector2D& InImageSize, const FMargin& InMargin,
		const FSlateColor& InTint = FLinearColor::White)
		: FSlateBoxBrush(InResourceObject, InMargin, InTint)
	{
		ImageSize = InImageSize;
	}
};

/** A filled box with rounded corners and an optional outline. */
struct FSlateRoundedBoxBrush : FSlateBrush
{
	FSlateRoundedBoxBrush(const FSlateColor& InFill, float InRadius, const FSlateColor& InOutline = FLinearColor::Transparent,
		float InOutlineWidth = 0.f, const FVector2D& InImageSize = FVector2D::ZeroVector)
	{
		TintColor = InFill;
		DrawAs = ESlateBrushDrawType::RoundedBox;
		OutlineSettings = FSlateBrushOutlineSettings(FVector4(InRadius), InOutline, InOutlineWidth);
		ImageSize = InImageSize;
	}
	FSlateRoundedBoxBrush(const FSlateColor& InFill, const FVector4& InRadii, const FSlateColor& InOutline = FLinearColor::Transparent,
		float InOutlineWidth = 0.f)
	{
		TintColor = InFill;
		DrawAs = ESlateBrushDrawType::RoundedBox;
		OutlineSettings = FSlateBrushOutlineSettings(InRadii, InOutline, InOutlineWidth);
		ImageSize = FVector2D::ZeroVector;
	}
};

/** Draws nothing. */
struct FSlateNoResource : FSlateBrush
{
	FSlateNoResource()
	{
		DrawAs = ESlateBrushDrawType::NoDrawType;
		ImageSize = FVector2D::ZeroVector;
	}
};
