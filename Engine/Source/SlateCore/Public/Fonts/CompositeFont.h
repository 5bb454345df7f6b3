#pragma once
// A font family as Slate resolves it: named typefaces ("Regular", "Bold",
// ...) each naming a font file, sub-fonts that take over ranges of code points
// (scripts the main typeface lacks) and a fallback typeface for code points
// none of them claims. An engine font asset holds one; the engine's default
// UI font is one (FCoreStyle::GetDefaultFont).

#include "CoreMinimal.h"

enum class EFontHinting : uint8
{
	Default,
	Auto,
	AutoLight,
	Monochrome,
	None,
};

enum class EFontLoadingPolicy : uint8
{
	LazyLoad,
	Stream,
	Inline,
};

/** One font file (and the face inside a collection file). */
struct FFontData
{
	FFontData() = default;
	explicit FFontData(FString InFontFilename, EFontHinting InHinting = EFontHinting::Default,
		EFontLoadingPolicy InLoadingPolicy = EFontLoadingPolicy::LazyLoad, int32 InSubFaceIndex = 0)
		: FontFilename(std::move(InFontFilename)), Hinting(InHinting), LoadingPolicy(InLoadingPolicy), SubFaceIndex(InSubFaceIndex)
	{
	}

	bool HasFont() const { return !FontFilename.empty(); }
	const FString& GetFontFilename() const { return FontFilename; }
	EFontHinting GetHinting() const { return Hinting; }
	EFontLoadingPolicy GetLoadingPolicy() const { return LoadingPolicy; }
	int32 GetSubFaceIndex() const { return SubFaceIndex; }
	void SetSubFaceIndex(int32 InSubFaceIndex) { SubFaceIndex = InSubFaceIndex; }

	bool operator==(const FFontData& O) const
	{
		return FontFilename == O.FontFilename && Hinting == O.Hinting && LoadingPolicy == O.LoadingPolicy && SubFaceIndex == O.SubFaceIndex;
	}
	bool operator!=(const FFontData& O) const { return !(*this == O); }

private:
	FString FontFilename;
	EFontHinting Hinting = EFontHinting::Default;
	EFontLoadingPolicy LoadingPolicy = EFontLoadingPolicy::LazyLoad;
	int32 SubFaceIndex = 0;
};

struct FTypefaceEntry
{
	FTypefaceEntry() = default;
	FTypefaceEntry(const FName& InFontName, FString InFontFilename, EFontHinting InHinting = EFontHinting::Default,
		EFontLoadingPolicy InLoadingPolicy = EFontLoadingPolicy::LazyLoad)
		: Name(InFontName), Font(std::move(InFontFilename), InHinting, InLoadingPolicy)
	{
	}
	FTypefaceEntry(const FName& InFontName, const FFontData& InFont) : Name(InFontName), Font(InFont) {}

	FName Name;
	FFontData Font;
};

/** The named faces of one family. */
struct FTypeface
{
	TArray<FTypefaceEntry> Fonts;

	FTypeface& AppendFont(const FName& InFontName, const FString& InFontFilename, EFontHinting InHinting = EFontHinting::Default,
		EFontLoadingPolicy InLoadingPolicy = EFontLoadingPolicy::LazyLoad)
	{
		Fonts.emplace_back(InFontName, InFontFilename, InHinting, InLoadingPolicy);
		return *this;
	}
};

/** A closed range of code points. */
struct FInt32Range
{
	FInt32Range() = default;
	static FInt32Range Inclusive(int32 InMin, int32 InMax) { return FInt32Range(InMin, InMax); }
	bool Contains(int32 Value) const { return Value >= Min && Value <= Max; }
	int32 GetLowerBoundValue() const { return Min; }
	int32 GetUpperBoundValue() const { return Max; }
	bool operator==(const FInt32Range& O) const { return Min == O.Min && Max == O.Max; }

private:
	FInt32Range(int32 InMin, int32 InMax) : Min(InMin), Max(InMax) {}
	int32 Min = 0;
	int32 Max = -1;
};

struct FCompositeFallbackFont
{
	FTypeface Typeface;
	/** Size of the fallback's glyphs relative to the asked size. */
	float ScalingFactor = 1.f;
};

/** A typeface for some ranges of code points. */
struct FCompositeSubFont : FCompositeFallbackFont
{
	TArray<FInt32Range> CharacterRanges;
	/** Cultures the sub-font is meant for ("ja, zh"); empty means any. Kept, not used to choose. */
	FString Cultures;
	FName EditorName;
};

struct FCompositeFont
{
	FTypeface DefaultTypeface;
	FCompositeFallbackFont FallbackTypeface;
	TArray<FCompositeSubFont> SubTypefaces;
};
