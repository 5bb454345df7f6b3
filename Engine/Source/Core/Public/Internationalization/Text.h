#pragma once
// FText: text shown to the player. A text is either localisable (namespace,
// key and source string; it shows the current language's translation when
// one is registered for its namespace and key and that translation was made
// from the same source), culture-invariant (shows its string as is), or
// generated (formatted, a number, a case change) - generated texts are
// rebuilt when the culture or the translations change, so a label made with
// FText::Format follows a language switch as on the engine.
//
// Copies of a text share one instance: IdenticalTo is true for copies, false
// for texts made separately, even from the same string. Localisable texts
// with the same namespace, key and source are the same entry of the
// localisation table and so are identical too.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Internationalization/CulturePointer.h"
#include "Internationalization/TextKey.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/** How finely collation tells texts apart: Primary ignores accents and case. */
namespace ETextComparisonLevel
{
enum Type
{
	Default, // the culture's own (tertiary: accents and case count)
	Primary,
	Secondary,
	Tertiary,
	Quaternary,
	Quinary,
};
} // namespace ETextComparisonLevel

/** The engine's rounding modes; HalfToEven is the default, as on the engine. */
enum ERoundingMode : uint8
{
	HalfToEven,
	HalfFromZero,
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

struct FNumberFormattingOptions
{
	bool AlwaysSign = false;
	bool UseGrouping = true;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 324; // as many as a double can have
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	FNumberFormattingOptions& SetAlwaysSign(bool b) { AlwaysSign = b; return *this; }
	FNumberFormattingOptions& SetUseGrouping(bool b) { UseGrouping = b; return *this; }
	FNumberFormattingOptions& SetRoundingMode(ERoundingMode Mode) { RoundingMode = Mode; return *this; }
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 N) { MinimumIntegralDigits = N; return *this; }
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 N) { MaximumIntegralDigits = N; return *this; }
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 N) { MinimumFractionalDigits = N; return *this; }
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 N) { MaximumFractionalDigits = N; return *this; }

	bool IsIdentical(const FNumberFormattingOptions& O) const
	{
		return AlwaysSign == O.AlwaysSign && UseGrouping == O.UseGrouping && RoundingMode == O.RoundingMode &&
			MinimumIntegralDigits == O.MinimumIntegralDigits && MaximumIntegralDigits == O.MaximumIntegralDigits &&
			MinimumFractionalDigits == O.MinimumFractionalDigits && MaximumFractionalDigits == O.MaximumFractionalDigits;
	}

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

class FFormatArgumentValue;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>; // names are case-sensitive

namespace NorvaText
{
struct FTextData;
template <class T>
inline constexpr bool TIsFormatInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
} // namespace NorvaText

class FText
{
public:
	/** The empty text (identical to GetEmpty()). */
	FText();

	static const FText& GetEmpty();

	/** A culture-invariant text showing String. */
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromStringView(std::string_view String) { return FromString(FString(String)); }
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(const FText& Text);
	/** A localisable text; what NSLOCTEXT and LOCTEXT make. */
	static FText AsLocalizable_Advanced(std::string_view Namespace, std::string_view Key, std::string_view Source);

	/** A number in the current locale (or TargetCulture); Options default to the culture's: grouping, up to 3 fractional digits. */
	template <class T, std::enable_if_t<NorvaText::TIsFormatInteger<T>, int> = 0>
	static FText AsNumber(T Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr)
	{
		if constexpr (std::is_signed_v<T>)
		{
			return AsNumberInt64(int64(Value), Options, TargetCulture);
		}
		else
		{
			return AsNumberUInt64(uint64(Value), Options, TargetCulture);
		}
	}
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);

	/** Value * 100 with the culture's percent sign; Options default to no fractional digits. */
	static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsPercent(float Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);

	/**
	 * Replaces "{Name}" / "{0}" with the arguments' texts (numbers in the
	 * current locale). "{Arg}|plural(one=...,other=...)" picks a form by the
	 * current language's plural rules; a form may be quoted and may contain
	 * arguments itself. A backtick makes the next brace or backtick literal.
	 * An argument that is missing stays as written.
	 */
	static FText Format(const FText& Pattern, const FFormatNamedArguments& Arguments);
	static FText Format(const FText& Pattern, const FFormatOrderedArguments& Arguments);
	/** Format(Pattern, Arg0, Arg1, ...) with ordered arguments. */
	template <class... ArgTypes,
		std::enable_if_t<(sizeof...(ArgTypes) > 0) && (std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...), int> = 0>
	static FText Format(const FText& Pattern, ArgTypes&&... Args);
	template <class... ArgTypes>
	static FText FormatOrdered(const FText& Pattern, ArgTypes&&... Args);
	/** FormatNamed(Pattern, "Name", Value, "Other", Value, ...). */
	template <class... ArgTypes>
	static FText FormatNamed(const FText& Pattern, ArgTypes&&... Args);

	bool IsEmpty() const;
	/** What the text shows now, in the current language and locale. */
	FString ToString() const;
	/** The source string (for a generated text, built from its sources). */
	FString BuildSourceString() const;

	bool IsCultureInvariant() const;
	bool IsInitializedFromString() const;

	/** The same text instance (copies of one text, or one localisation entry). */
	bool IdenticalTo(const FText& Other) const;
	/** The same display string. */
	bool EqualTo(const FText& Other) const { return ToString() == Other.ToString(); }

	/** Culture-aware case conversion in the current language (ICU). */
	FText ToUpper() const;
	FText ToLower() const;

	/** Order by the current language's collation (ICU): negative, 0 or positive. */
	int32 CompareTo(const FText& Other) const;

private:
	friend class FTextInspector;
	friend struct NorvaText::FTextData;
	explicit FText(std::shared_ptr<NorvaText::FTextData> InData) : Data(std::move(InData)) {}

	static FText AsNumberInt64(int64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture);
	static FText AsNumberUInt64(uint64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture);

	std::shared_ptr<NorvaText::FTextData> Data;
};

enum class EFormatArgumentType : uint8
{
	Int,
	UInt,
	Float,
	Double,
	Text,
};

/** One argument of FText::Format: an integer, a floating number or a text (a string becomes an invariant text). */
class FFormatArgumentValue
{
public:
	FFormatArgumentValue() = default;
	template <class T, std::enable_if_t<NorvaText::TIsFormatInteger<T>, int> = 0>
	FFormatArgumentValue(T Value)
	{
		if constexpr (std::is_signed_v<T>)
		{
			Type = EFormatArgumentType::Int;
			IntValue = int64(Value);
		}
		else
		{
			Type = EFormatArgumentType::UInt;
			UIntValue = uint64(Value);
		}
	}
	FFormatArgumentValue(float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
	FFormatArgumentValue(double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
	FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), TextValue(Value) {}
	FFormatArgumentValue(FText&& Value) : Type(EFormatArgumentType::Text), TextValue(std::move(Value)) {}
	FFormatArgumentValue(const FString& Value) : Type(EFormatArgumentType::Text), TextValue(FText::FromString(Value)) {}
	FFormatArgumentValue(const char* Value) : Type(EFormatArgumentType::Text), TextValue(FText::FromString(FString(Value ? Value : ""))) {}

	EFormatArgumentType GetType() const { return Type; }
	int64 GetIntValue() const { return IntValue; }
	uint64 GetUIntValue() const { return UIntValue; }
	float GetFloatValue() const { return FloatValue; }
	double GetDoubleValue() const { return DoubleValue; }
	const FText& GetTextValue() const { return TextValue; }

	/** The argument as Format shows it now. */
	FString ToFormattedString() const;

private:
	EFormatArgumentType Type = EFormatArgumentType::Int;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	float FloatValue = 0.0f;
	double DoubleValue = 0.0;
	FText TextValue;
};

template <class... ArgTypes,
	std::enable_if_t<(sizeof...(ArgTypes) > 0) && (std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...), int>>
FText FText::Format(const FText& Pattern, ArgTypes&&... Args)
{
	FFormatOrderedArguments Ordered;
	Ordered.reserve(sizeof...(ArgTypes));
	(Ordered.emplace_back(std::forward<ArgTypes>(Args)), ...);
	return Format(Pattern, Ordered);
}

template <class... ArgTypes>
FText FText::FormatOrdered(const FText& Pattern, ArgTypes&&... Args)
{
	FFormatOrderedArguments Ordered;
	Ordered.reserve(sizeof...(ArgTypes));
	(Ordered.emplace_back(std::forward<ArgTypes>(Args)), ...);
	return Format(Pattern, Ordered);
}

namespace NorvaText
{
inline void AddNamedArguments(FFormatNamedArguments&) {}
template <class V, class... Rest>
void AddNamedArguments(FFormatNamedArguments& Out, const FString& Name, V&& Value, Rest&&... More)
{
	Out.Add(Name, FFormatArgumentValue(std::forward<V>(Value)));
	AddNamedArguments(Out, std::forward<Rest>(More)...);
}
} // namespace NorvaText

template <class... ArgTypes>
FText FText::FormatNamed(const FText& Pattern, ArgTypes&&... Args)
{
	static_assert(sizeof...(ArgTypes) % 2 == 0, "FormatNamed takes name/value pairs");
	FFormatNamedArguments Named;
	NorvaText::AddNamedArguments(Named, std::forward<ArgTypes>(Args)...);
	return Format(Pattern, Named);
}

/** Read access to what a text is made of. */
/** Collation of plain strings in the current language (ICU). */
class FTextComparison
{
public:
	static int32 CompareTo(const FString& A, const FString& B, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default);
	static bool EqualTo(const FString& A, const FString& B, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default);
};

class FTextInspector
{
public:
	/** Namespace and key of a localisable text; empty optional for other texts. */
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	/** Namespace and key of a localisable text; the empty identity for other texts. */
	static FTextId GetTextId(const FText& Text);
	static FString GetSourceString(const FText& Text) { return Text.BuildSourceString(); }
	static FString GetDisplayString(const FText& Text) { return Text.ToString(); }
};

inline FString LexToString(const FText& Text) { return Text.ToString(); }

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsLocalizable_Advanced(InNamespace, InKey, InTextLiteral)
// LOCTEXT needs LOCTEXT_NAMESPACE defined where it is used (and #undef'd at the file's end).
#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable_Advanced(LOCTEXT_NAMESPACE, InKey, InTextLiteral)
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(InTextLiteral))
