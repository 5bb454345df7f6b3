#pragma once
// A font request: the family (a font object such as the engine's font asset,
// or a composite font; neither means the engine's default UI font, Roboto
// with fallbacks for other scripts), the typeface in it ("Regular", "Bold",
// ...), the size in points (drawn at 96 DPI, so a point is 4/3 pixel) and
// letter spacing in 1/1000 em.

#include "CoreMinimal.h"

#include <cstddef>

#include "SlateFontInfo.generated.h"

class UObject;
struct FCompositeFont;

struct FFontOutlineSettings
{
	int32 OutlineSize = 0;
	FLinearColor OutlineColor = FLinearColor::Black;
	bool operator==(const FFontOutlineSettings& O) const { return OutlineSize == O.OutlineSize && OutlineColor == O.OutlineColor; }
};

/** Reflected (a font can be a property or a Blueprint value); the composite font and the outline have no text form here. */
USTRUCT()
struct FSlateFontInfo
{
	GENERATED_BODY()

	FSlateFontInfo() = default;
	FSlateFontInfo(const UObject* InFontObject, float InSize, const FName& InTypefaceFontName = FName("Regular"),
		const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: FontObject(InFontObject), TypefaceFontName(InTypefaceFontName), Size(InSize), OutlineSettings(InOutlineSettings)
	{
	}
	FSlateFontInfo(TSharedPtr<const FCompositeFont> InCompositeFont, float InSize, const FName& InTypefaceFontName = FName("Regular"),
		const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: CompositeFont(std::move(InCompositeFont)), TypefaceFontName(InTypefaceFontName), Size(InSize), OutlineSettings(InOutlineSettings)
	{
	}
	/** The default UI font. */
	FSlateFontInfo(std::nullptr_t, float InSize, const FName& InTypefaceFontName = FName("Regular"))
		: TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	/** The font family object (an IFontProviderInterface, such as UFont); it wins over CompositeFont. */
	UPROPERTY(EditAnywhere)
	const UObject* FontObject = nullptr;
	/** The family when there is no font object. */
	TSharedPtr<const FCompositeFont> CompositeFont;
	UPROPERTY(EditAnywhere)
	FName TypefaceFontName = FName("Regular");
	UPROPERTY(EditAnywhere)
	float Size = 24.f;
	UPROPERTY(EditAnywhere)
	int32 LetterSpacing = 0;
	FFontOutlineSettings OutlineSettings;

	/** A font is valid when it names a family object or the default family stands in (always on this layer). */
	bool HasValidFont() const { return Size > 0.f; }
	/** The family of the font object, else CompositeFont; null when neither gives one (the default UI font is used). */
	const FCompositeFont* GetCompositeFont() const;
	/** Bold when the typeface says so. */
	bool IsBold() const;
	bool IsItalic() const;

	bool IsIdenticalTo(const FSlateFontInfo& O) const
	{
		return FontObject == O.FontObject && CompositeFont == O.CompositeFont && TypefaceFontName == O.TypefaceFontName
			&& Size == O.Size && LetterSpacing == O.LetterSpacing && OutlineSettings == O.OutlineSettings;
	}
	bool operator==(const FSlateFontInfo& O) const { return IsIdenticalTo(O); }
	bool operator!=(const FSlateFontInfo& O) const { return !IsIdenticalTo(O); }
};
