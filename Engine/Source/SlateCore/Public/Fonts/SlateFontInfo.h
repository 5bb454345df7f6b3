#pragma once
// A font request: the font family object (null: the engine's default UI
// font, Roboto), the typeface in it ("Regular", "Bold", ...), the size in
// points (drawn at 96 DPI, so a point is 4/3 pixel) and letter spacing in
// 1/1000 em.

#include "CoreMinimal.h"

class UObject;

struct FFontOutlineSettings
{
	int32 OutlineSize = 0;
	FLinearColor OutlineColor = FLinearColor::Black;
	bool operator==(const FFontOutlineSettings& O) const { return OutlineSize == O.OutlineSize && OutlineColor == O.OutlineColor; }
};

struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(const UObject* InFontObject, float InSize, const FName& InTypefaceFontName = FName("Regular"))
		: FontObject(InFontObject), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	/** The font family object; null means the default UI font. */
	const UObject* FontObject = nullptr;
	FName TypefaceFontName = FName("Regular");
	float Size = 24.f;
	int32 LetterSpacing = 0;
	FFontOutlineSettings OutlineSettings;

	/** A font is valid when it names a family object or the default family stands in (always on this layer). */
	bool HasValidFont() const { return Size > 0.f; }
	/** Bold when the typeface says so. */
	bool IsBold() const;
	bool IsItalic() const;

	bool IsIdenticalTo(const FSlateFontInfo& O) const
	{
		return FontObject == O.FontObject && TypefaceFontName == O.TypefaceFontName && Size == O.Size
			&& LetterSpacing == O.LetterSpacing && OutlineSettings == O.OutlineSettings;
	}
	bool operator==(const FSlateFontInfo& O) const { return IsIdenticalTo(O); }
	bool operator!=(const FSlateFontInfo& O) const { return !IsIdenticalTo(O); }
};
