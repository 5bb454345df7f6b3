/*
 * Pairs an 8-bit colour for storage with a float colour for arithmetic, and converts between them.
 * A round trip has to treat the sRGB curve the same way in both directions: decoding with
 * FromSRGBColor goes with ToFColor(true), while ReinterpretAsLinear goes with QuantizeRound;
 * mixing the two shifts the brightness. The float operators do not clamp, so channels may leave
 * 0..1 until GetClamped or a conversion to 8 bits brings them back.
 */
#pragma once
// FColor: 8-bit sRGB-encoded colour. FLinearColor: float linear colour.
// Converting between them uses the sRGB transfer curve unless asked not to.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"

#include <string>

// Declared early because FColor returns this type; functions that build one need the full
// definition further down.
struct FLinearColor;

// The fields lie in the order B, G, R, A, so on a little-endian machine the four bytes read as one
// uint32 equal ToPackedARGB(). Reordering them would change the meaning of colours copied as raw
// memory.
struct FColor
{
	// The engine's memory order on little-endian machines.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	// Gives black with alpha 0, whereas FColor(0, 0, 0) is opaque because the other constructor
	// defaults alpha to 255.
	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	/** From 0xAARRGGBB. */
	explicit constexpr FColor(uint32 InColor)
		: B(uint8(InColor & 0xFF)), G(uint8((InColor >> 8) & 0xFF)), R(uint8((InColor >> 16) & 0xFF)), A(uint8(InColor >> 24))
	{
	}

	// The constants are only declared here, since the type is still incomplete inside its own
	// body; their values follow the struct.
	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

	// Each channel is widened before the shift because a uint8 would be promoted to a signed int,
	// which 255 << 24 does not fit. Opaque red gives 0xFFFF0000 here and 0xFF0000FF from
	// ToPackedRGBA.
	constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
	constexpr uint32 ToPackedRGBA() const { return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A); }
	constexpr uint32 DWColor() const { return ToPackedARGB(); }
	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }

	/** Channels divided by 255, without the sRGB curve. */
	FLinearColor ReinterpretAsLinear() const;

	/** "RRGGBBAA" in upper-case hexadecimal. */
	FString ToHex() const;
	/** Parses "RRGGBB" or "RRGGBBAA", with or without a leading '#'; anything else gives black with alpha 0. */
	static FColor FromHex(const FString& HexString);
	/** "(R=..,G=..,B=..,A=..)". */
	FString ToString() const;
	/** Parses the ToString form; false when a channel is missing. */
	bool InitFromString(const FString& Source);
};

// Being inline, these definitions can sit in a header included by many source files and still name
// one object each.
inline constexpr FColor FColor::White{255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0};
// Alpha has to be spelled out, as leaving it off would give opaque black.
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0};
inline constexpr FColor FColor::Green{0, 255, 0};
inline constexpr FColor FColor::Blue{0, 0, 255};
inline constexpr FColor FColor::Yellow{255, 255, 0};
inline constexpr FColor FColor::Cyan{0, 255, 255};
inline constexpr FColor FColor::Magenta{255, 0, 255};
inline constexpr FColor FColor::Orange{243, 156, 18};
inline constexpr FColor FColor::Purple{169, 7, 228};
inline constexpr FColor FColor::Turquoise{26, 188, 156};
inline constexpr FColor FColor::Silver{189, 195, 199};
inline constexpr FColor FColor::Emerald{46, 204, 113};

struct FLinearColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 0.f;

	// Starts with alpha 0, which suits summing colours with +=; the constructor below defaults to
	// opaque instead.
	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
	/** From an sRGB-encoded colour, as the engine's constructor does. */
	explicit FLinearColor(const FColor& Color);

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	/** Decodes an sRGB colour into linear space. */
	static FLinearColor FromSRGBColor(const FColor& Color);
	/** Channels divided by 255 as they are. */
	static FLinearColor FromPow22Color(const FColor& Color);
	/** Quantises to 8 bits, encoding with the sRGB curve when bSRGB is set; channels are clamped to 0..1. */
	FColor ToFColor(bool bSRGB) const;
	FColor ToFColorSRGB() const { return ToFColor(true); }
	/** Channels to 8 bits without the curve. */
	FColor QuantizeRound() const;

	static float sRGBToLinear(float Encoded);
	static float LinearTosRGB(float Linear);

	// Alpha takes part in the arithmetic like the other channels: adding two opaque colours gives
	// alpha 2, and halving one gives 0.5. Use CopyWithNewOpacity to set it afterwards.
	constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
	constexpr FLinearColor operator*(float S) const { return {R * S, G * S, B * S, A * S}; }
	// S must not be zero, or the channels become infinite or NaN.
	constexpr FLinearColor operator/(float S) const { return {R / S, G / S, B / S, A / S}; }
	FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
	FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
	FLinearColor& operator*=(float S) { R *= S; G *= S; B *= S; A *= S; return *this; }
	// Compares exactly, so computed colours that differ only by rounding are unequal; Equals
	// allows for that.
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// The tolerance applies to each channel separately, alpha included, and a difference equal
		// to it still passes.
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance
			&& FMath::Abs(A - C.A) <= Tolerance;
	}
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
	FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const
	{
		return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
			FMath::Clamp(A, InMin, InMax)};
	}
	/** Perceived brightness of the linear colour. */
	constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Alpha counts as a channel, so opaque black gives 1, not 0.
	float GetMax() const { return FMath::Max(FMath::Max(R, G), FMath::Max(B, A)); }
	// The limit applies to the squares, so a channel passes when its magnitude is below the square
	// root of UE_DELTA, whatever its sign. Alpha is ignored.
	bool IsAlmostBlack() const { return R * R < UE_DELTA && G * G < UE_DELTA && B * B < UE_DELTA; }

	/** "(R=..,G=..,B=..,A=..)". */
	FString ToString() const;
	bool InitFromString(const FString& Source);
};

inline constexpr FLinearColor FLinearColor::White{1.f, 1.f, 1.f};
// Half in linear space, which is about 188 of 255 once sRGB-encoded, not 128.
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f};
inline constexpr FLinearColor FLinearColor::Black{0.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Transparent{0.f, 0.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Red{1.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Green{0.f, 1.f, 0.f};
inline constexpr FLinearColor FLinearColor::Blue{0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Yellow{1.f, 1.f, 0.f};

// Lets the scale stand on the left, as in 0.5f * Color.
constexpr FLinearColor operator*(float S, const FLinearColor& C) { return C * S; }

// Placed after FLinearColor because it needs the complete type. Dividing by a float keeps the
// fraction: 128 gives about 0.502, where integer division would give 0.
inline FLinearColor FColor::ReinterpretAsLinear() const { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f); }
