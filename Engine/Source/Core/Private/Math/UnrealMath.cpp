/*
 * Provides range mapping, colour conversion and the process's shared random numbers. Range mapping
 * goes through a fraction: the input range turns a value into one, the output range turns it back.
 * Colours move between bytes, linear floats and text, and parsing text that lacks a required
 * channel leaves the colour as it was. The random functions all draw from one stream, so each call
 * shifts what later callers get.
 */
#include "Math/UnrealMath.h"

#include "Math/RandomStream.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

double FMath::GetRangePct(const FVector2D& Range, double Value)
{
	const double Divisor = Range.Y - Range.X;
	if (IsNearlyZero(Divisor))
	{
		// An empty range: everything at or past its end counts as the end.
		return Value >= Range.Y ? 1.0 : 0.0;
	}
	// Not clamped: in the range 10 to 20, 25 gives 1.5. A descending range works too, as both
	// differences change sign.
	return (Value - Range.X) / Divisor;
}

double FMath::GetRangeValue(const FVector2D& Range, double Pct)
{
	return Lerp(Range.X, Range.Y, Pct);
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
	// Clamping the fraction rather than the result also suits descending output ranges. Mapping 15
	// from 0..10 to 100..200 gives 200 here, but 250 in the unclamped version.
	const double Pct = Clamp(GetRangePct(InputRange, Value), 0.0, 1.0);
	return GetRangeValue(OutputRange, Pct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
	return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

namespace
{
int HexDigit(char C)
{
	if (C >= '0' && C <= '9')
	{
		return C - '0';
	}
	if (C >= 'a' && C <= 'f')
	{
		return C - 'a' + 10;
	}
	if (C >= 'A' && C <= 'F')
	{
		return C - 'A' + 10;
	}
	return -1;
}

// Finds "Key=" (case-insensitive, not inside a longer name) and parses the number after it.
bool ParseNamedNumber(const std::string& Source, const char* Key, double& Out)
{
	const size_t KeyLen = std::char_traits<char>::length(Key);
	for (size_t I = 0; I + KeyLen <= Source.size(); ++I)
	{
		bool bMatch = true;
		for (size_t K = 0; K < KeyLen && bMatch; ++K)
		{
			// The casts matter because std::tolower is undefined for negative char values other
			// than EOF.
			bMatch = std::tolower(static_cast<unsigned char>(Source[I + K])) == std::tolower(static_cast<unsigned char>(Key[K]));
		}
		// A letter or digit just before the match means a longer name, so "R=" is not found inside
		// "BAR=5".
		if (!bMatch || (I > 0 && std::isalnum(static_cast<unsigned char>(Source[I - 1]))))
		{
			continue;
		}
		const char* Start = Source.c_str() + I + KeyLen;
		char* End = nullptr;
		const double Value = std::strtod(Start, &End);
		// The first matching key decides: with no number after it the search stops, and Out keeps
		// the caller's value.
		if (End == Start)
		{
			return false;
		}
		Out = Value;
		return true;
	}
	return false;
}

const std::array<float, 256>& SRGBToLinearTable()
{
	// Filled once, on first use, so decoding a byte channel costs a look-up instead of a Pow call.
	static const std::array<float, 256> Table = [] {
		std::array<float, 256> T{};
		for (int I = 0; I < 256; ++I)
		{
			T[size_t(I)] = FLinearColor::sRGBToLinear(float(I) / 255.f);
		}
		return T;
	}();
	return Table;
}

uint8 QuantizeFloor(float V)
{
	// Scaling by 255.999 gives the 256 byte values nearly equal shares of 0 to 1; with 255, only
	// 1.0 itself would reach 255. For example, 0.5 becomes 127.9995 and is stored as 127.
	return uint8(FMath::Clamp(FMath::FloorToInt(FMath::Clamp(V, 0.f, 1.f) * 255.999f), 0, 255));
}
} // namespace

FString FColor::ToHex() const
{
	char Buffer[16];
	std::snprintf(Buffer, sizeof(Buffer), "%02X%02X%02X%02X", R, G, B, A);
	return Buffer;
}

FColor FColor::FromHex(const FString& HexString)
{
	std::string_view Hex(HexString);
	if (!Hex.empty() && Hex.front() == '#')
	{
		Hex.remove_prefix(1);
	}
	int Digits[8];
	// Besides rejecting other lengths, this check keeps the loop below within the eight slots of
	// Digits.
	if (Hex.size() != 3 && Hex.size() != 4 && Hex.size() != 6 && Hex.size() != 8)
	{
		return FColor(0, 0, 0, 0);
	}
	for (size_t I = 0; I < Hex.size(); ++I)
	{
		Digits[I] = HexDigit(Hex[I]);
		if (Digits[I] < 0)
		{
			// Bad input yields transparent black, which a caller can't tell from a valid
			// "00000000".
			return FColor(0, 0, 0, 0);
		}
	}
	if (Hex.size() <= 4)
	{
		// Short form: each digit stands for a doubled pair.
		const auto Channel = [&](size_t I) { return uint8(Digits[I] * 17); };
		// Multiplying by 17 repeats the digit: F is 15 * 17 = 255, the same as FF.
		return FColor(Channel(0), Channel(1), Channel(2), Hex.size() == 4 ? Channel(3) : uint8(255));
	}
	// The index counts digits, not channels, hence the steps of two below; "80" gives 8 * 16 + 0 =
	// 128.
	const auto Channel = [&](size_t I) { return uint8(Digits[I] * 16 + Digits[I + 1]); };
	return FColor(Channel(0), Channel(2), Channel(4), Hex.size() == 8 ? Channel(6) : uint8(255));
}

FString FColor::ToString() const
{
	char Buffer[64];
	std::snprintf(Buffer, sizeof(Buffer), "(R=%d,G=%d,B=%d,A=%d)", R, G, B, A);
	return Buffer;
}

bool FColor::InitFromString(const FString& Source)
{
	// Parsed into locals so that a missing channel can't leave the colour half changed. Alpha
	// starts opaque.
	double InR = 0, InG = 0, InB = 0, InA = 255;
	if (!ParseNamedNumber(Source, "R=", InR) || !ParseNamedNumber(Source, "G=", InG) || !ParseNamedNumber(Source, "B=", InB))
	{
		return false;
	}
	ParseNamedNumber(Source, "A=", InA); // alpha is optional
	// Fractions are cut off and the result is held to a byte: 127.9 gives 127, 300 gives 255.
	const auto ToByte = [](double V) { return uint8(FMath::Clamp(FMath::TruncToInt(V), 0, 255)); };
	*this = FColor(ToByte(InR), ToByte(InG), ToByte(InB), ToByte(InA));
	return true;
}

float FLinearColor::sRGBToLinear(float Encoded)
{
	// The sRGB curve is a straight line near black and a power curve above it; LinearTosRGB is the
	// inverse.
	return Encoded <= 0.04045f ? Encoded / 12.92f : FMath::Pow((Encoded + 0.055f) / 1.055f, 2.4f);
}

float FLinearColor::LinearTosRGB(float Linear)
{
	return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * FMath::Pow(Linear, 1.f / 2.4f) - 0.055f;
}

FLinearColor::FLinearColor(const FColor& Color)
{
	const std::array<float, 256>& Table = SRGBToLinearTable();
	R = Table[Color.R];
	G = Table[Color.G];
	B = Table[Color.B];
	// Alpha is coverage, not light, so it is only scaled and skips the sRGB table.
	A = float(Color.A) / 255.f;
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	return Color.ReinterpretAsLinear();
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	const auto Encode = [bSRGB](float V) {
		V = FMath::Clamp(V, 0.f, 1.f);
		return QuantizeFloor(bSRGB ? LinearTosRGB(V) : V);
	};
	// Alpha bypasses Encode, so bSRGB never affects it.
	return FColor(Encode(R), Encode(G), Encode(B), QuantizeFloor(A));
}

FColor FLinearColor::QuantizeRound() const
{
	// Rounds to the nearest byte without the sRGB curve: 0.25 is 63.75 and becomes 64, where
	// ToFColor(false) gives 63.
	const auto Q = [](float V) { return uint8(FMath::Clamp(FMath::RoundToInt(V * 255.f), 0, 255)); };
	return FColor(Q(R), Q(G), Q(B), Q(A));
}

FString FLinearColor::ToString() const
{
	char Buffer[128];
	std::snprintf(Buffer, sizeof(Buffer), "(R=%f,G=%f,B=%f,A=%f)", R, G, B, A);
	return Buffer;
}

bool FLinearColor::InitFromString(const FString& Source)
{
	// Alpha defaults to 1, the float scale's opaque. Values are not clamped, so channels above 1
	// survive.
	double InR = 0, InG = 0, InB = 0, InA = 1;
	if (!ParseNamedNumber(Source, "R=", InR) || !ParseNamedNumber(Source, "G=", InG) || !ParseNamedNumber(Source, "B=", InB))
	{
		return false;
	}
	ParseNamedNumber(Source, "A=", InA);
	*this = FLinearColor(float(InR), float(InG), float(InB), float(InA));
	return true;
}

namespace
{
FRandomStream& ProcessRandomStream()
{
	// The fixed seed makes each run draw the same sequence until RandInit is called.
	static FRandomStream Stream(int32(0x5EED));
	return Stream;
}
} // namespace

void FMath::RandInit(int32 Seed) { ProcessRandomStream().Initialize(Seed); }

// Dropping the low 17 of 32 bits leaves 15, so results run from 0 to 32767.
int32 FMath::Rand() { return int32(ProcessRandomStream().GetUnsignedInt() >> 17); }

float FMath::FRand() { return ProcessRandomStream().GetFraction(); }

int32 FMath::RandRange(int32 Min, int32 Max) { return ProcessRandomStream().RandRange(Min, Max); }

int32 FMath::RandHelper(int32 A) { return ProcessRandomStream().RandHelper(A); }
