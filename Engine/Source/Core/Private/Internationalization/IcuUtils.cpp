/*
 * Connects the engine's cultures and UTF-8 strings to ICU for number formatting, plural
 * categories, case changes and collation. Callers pass a culture with each request, and LocaleOf
 * turns it into the ICU locale to work with. Number formatters, plural rules and collators are
 * costly to make, so each kind sits in its own map behind its own mutex and is built on first use.
 * Number formatting, plural selection and collation each have a plain fallback when ICU reports an
 * error, so callers get a usable result and no error code.
 */
#include "IcuUtils.h"

#include "Misc/StringUtils.h"

#include <unicode/coll.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/stringpiece.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace NorvaIcu
{
icu::UnicodeString FromUtf8(std::string_view Text)
{
	// ICU lengths are int32, so the text has to stay below 2^31 bytes. The explicit length also
	// means that Text needs no terminating zero.
	return icu::UnicodeString::fromUTF8(icu::StringPiece(Text.data(), int32_t(Text.size())));
}

std::string ToUtf8(const icu::UnicodeString& Text)
{
	std::string Out;
	// toUTF8String appends to its target, which is why Out starts out empty.
	Text.toUTF8String(Out);
	return Out;
}

icu::Locale LocaleOf(const FCulture& Culture)
{
	// The invariant culture maps to ICU's root locale, which carries no language or region rules.
	return Culture.IsInvariant() ? icu::Locale::getRoot() : icu::Locale(Culture.GetIcuLocaleId().c_str());
}

namespace
{
int32 Clamp(int32 Value, int32 Min, int32 Max) { return Value < Min ? Min : (Value > Max ? Max : Value); }

// ICU names its modes by magnitude, not by direction on the number line. UP moves away from zero
// and DOWN towards it, so with HalfFromZero (HALFUP) -2.5 becomes -3, and with HalfToZero
// (HALFDOWN) it becomes -2. FLOOR and CEILING are the two that depend on the sign.
UNumberFormatRoundingMode ToIcu(ERoundingMode Mode)
{
	switch (Mode)
	{
	case ERoundingMode::HalfToEven: return UNUM_ROUND_HALFEVEN;
	case ERoundingMode::HalfFromZero: return UNUM_ROUND_HALFUP;
	case ERoundingMode::HalfToZero: return UNUM_ROUND_HALFDOWN;
	case ERoundingMode::FromZero: return UNUM_ROUND_UP;
	case ERoundingMode::ToZero: return UNUM_ROUND_DOWN;
	case ERoundingMode::ToNegativeInfinity: return UNUM_ROUND_FLOOR;
	case ERoundingMode::ToPositiveInfinity: return UNUM_ROUND_CEILING;
	}
	return UNUM_ROUND_HALFEVEN;
}

icu::number::LocalizedNumberFormatter MakeFormatter(const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent)
{
	// ICU's limits are 0..999 digits; the engine's options allow any int32, so clamp and order them.
	const int32 MinFraction = Clamp(Options.MinimumFractionalDigits, 0, 999);
	// The clamped minimum is the lower bound here, so a contradictory pair is settled in the
	// minimum's favour: a minimum of 5 with a maximum of 3 gives 5 and 5. ICU reports an error for
	// a maximum below the minimum.
	const int32 MaxFraction = Clamp(Options.MaximumFractionalDigits, MinFraction, 999);
	const int32 MinIntegral = Clamp(Options.MinimumIntegralDigits, 0, 999);
	// The integral maximum cuts off leading digits: at 2, the number 1234 is shown as 34. The
	// minimum pads with zeros: at 3, the number 7 is shown as 007.
	const int32 MaxIntegral = Clamp(Options.MaximumIntegralDigits, MinIntegral, 999);
	// Grouping "on aligned": every culture groups from four digits up, as the engine's rules do.
	icu::number::UnlocalizedNumberFormatter Formatter = icu::number::NumberFormatter::with()
		.grouping(Options.UseGrouping ? UNUM_GROUPING_ON_ALIGNED : UNUM_GROUPING_OFF)
		.roundingMode(ToIcu(Options.RoundingMode))
		.precision(icu::number::Precision::minMaxFraction(MinFraction, MaxFraction))
		.integerWidth(icu::number::IntegerWidth::zeroFillTo(MinIntegral).truncateAt(MaxIntegral))
		.sign(Options.AlwaysSign ? UNUM_SIGN_ALWAYS : UNUM_SIGN_AUTO);
	if (bPercent)
	{
		// The unit adds only the percent sign; the scale does the multiplication. Scaling comes
		// before rounding, so the fraction limits apply to the scaled number: 0.256 is rounded as
		// 25.6.
		Formatter = Formatter.unit(icu::NoUnit::percent()).scale(icu::number::Scale::powerOfTen(2));
	}
	return Formatter.locale(LocaleOf(Culture));
}

/** What a formatter is made from: the options, the kind and the culture's locale. */
struct FFormatterKey
{
	bool AlwaysSign = false;
	bool UseGrouping = true;
	bool bPercent = false;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	// Minimum and maximum integral digits, then minimum and maximum fractional digits, as the
	// caller gave them. They are not clamped, so two option sets that clamp to the same limits
	// still get separate entries.
	int32 Digits[4] = {};
	std::string Locale;

	// The "=" prefix keeps the key of a named culture apart from that of the invariant one.
	FFormatterKey(const FNumberFormattingOptions& Options, const FCulture& Culture, bool bInPercent)
		: AlwaysSign(Options.AlwaysSign), UseGrouping(Options.UseGrouping), bPercent(bInPercent), RoundingMode(Options.RoundingMode),
		  Digits{Options.MinimumIntegralDigits, Options.MaximumIntegralDigits, Options.MinimumFractionalDigits, Options.MaximumFractionalDigits},
		  Locale(Culture.IsInvariant() ? std::string() : "=" + std::string(Culture.GetIcuLocaleId()))
	{
	}
	// Each field that affects MakeFormatter must be compared here. If one were left out, two
	// different requests would count as the same key and the second would get the first one's
	// formatter.
	bool operator<(const FFormatterKey& Other) const
	{
		return std::tie(AlwaysSign, UseGrouping, bPercent, RoundingMode, Digits[0], Digits[1], Digits[2], Digits[3], Locale)
			< std::tie(Other.AlwaysSign, Other.UseGrouping, Other.bPercent, Other.RoundingMode, Other.Digits[0], Other.Digits[1],
				Other.Digits[2], Other.Digits[3], Other.Locale);
	}
};

/**
 * Making a formatter loads the locale's symbols and builds its pipeline, many
 * times the cost of formatting one number; the same few options and cultures
 * come back at every refresh, so formatters are kept for the process (ICU's
 * localized formatters may be used from any thread at once).
 */
std::shared_ptr<const icu::number::LocalizedNumberFormatter> FormatterFor(const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent)
{
	// Bounded: options made up on the fly cannot grow it without end.
	constexpr size_t MaxFormatters = 256;
	// Never destroyed: objects torn down at the program's exit still format numbers.
	static std::mutex& Mutex = *new std::mutex;
	static std::map<FFormatterKey, std::shared_ptr<const icu::number::LocalizedNumberFormatter>>& Cache =
		*new std::map<FFormatterKey, std::shared_ptr<const icu::number::LocalizedNumberFormatter>>;
	FFormatterKey Key(Options, Culture, bPercent);
	std::lock_guard Lock(Mutex);
	auto It = Cache.find(Key);
	if (It == Cache.end())
	{
		if (Cache.size() >= MaxFormatters)
		{
			// Dropping the whole map needs no record of use. A formatter that another thread is
			// still using survives, because FormatWith holds its own shared pointer to it.
			Cache.clear();
		}
		// Built while the lock is held, so two threads asking for the same new key cannot both
		// build it; other callers wait meanwhile.
		It = Cache.emplace(std::move(Key), std::make_shared<const icu::number::LocalizedNumberFormatter>(MakeFormatter(Options, Culture, bPercent))).first;
	}
	return It->second;
}

// Shared path of the three number functions: Format makes the one ICU call that differs by value
// type. An empty string signals failure, and each caller then substitutes plain digits.
template <class FFormat>
std::string FormatWith(const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent, FFormat&& Format)
{
	UErrorCode Status = U_ZERO_ERROR;
	const std::shared_ptr<const icu::number::LocalizedNumberFormatter> Formatter = FormatterFor(Options, Culture, bPercent);
	const icu::number::FormattedNumber Result = Format(*Formatter, Status);
	if (U_FAILURE(Status))
	{
		return {};
	}
	const icu::UnicodeString Text = Result.toString(Status);
	return U_SUCCESS(Status) ? ToUtf8(Text) : std::string();
}
} // namespace

std::string FormatInteger(int64 Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent)
{
	std::string Out = FormatWith(Options, Culture, bPercent,
		[Value](const icu::number::LocalizedNumberFormatter& F, UErrorCode& S) { return F.formatInt(Value, S); });
	return Out.empty() ? std::to_string(Value) : Out;
}

std::string FormatUnsigned(uint64 Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent)
{
	// ICU's formatInt takes a signed 64-bit value, so anything above 9223372036854775807 would not
	// fit. The decimal string carries the full uint64 range, and also serves as the fallback.
	const std::string Digits = std::to_string(Value);
	std::string Out = FormatWith(Options, Culture, bPercent, [&Digits](const icu::number::LocalizedNumberFormatter& F, UErrorCode& S) {
		return F.formatDecimal(icu::StringPiece(Digits.data(), int32_t(Digits.size())), S);
	});
	return Out.empty() ? Digits : Out;
}

std::string FormatDouble(double Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent)
{
	std::string Out = FormatWith(Options, Culture, bPercent,
		[Value](const icu::number::LocalizedNumberFormatter& F, UErrorCode& S) { return F.formatDouble(Value, S); });
	return Out.empty() ? StringUtils::SanitizeFloat(Value, 0) : Out;
}

namespace
{
// Plural rules load locale data; keep one set per culture for the process.
const icu::PluralRules* RulesFor(const FCulture& Culture)
{
	// Entries are never removed, so the raw pointer handed out stays valid after the lock is
	// released.
	static std::mutex Mutex;
	static std::map<std::string, std::unique_ptr<icu::PluralRules>> Cache;
	std::lock_guard Lock(Mutex);
	auto It = Cache.find(Culture.GetIcuLocaleId());
	if (It == Cache.end())
	{
		UErrorCode Status = U_ZERO_ERROR;
		std::unique_ptr<icu::PluralRules> Rules(icu::PluralRules::forLocale(LocaleOf(Culture), UPLURAL_TYPE_CARDINAL, Status));
		if (U_FAILURE(Status))
		{
			// A failure is stored as a null entry, so a culture without rules is tried once and
			// PluralCategory answers "other" from then on.
			Rules.reset();
		}
		It = Cache.emplace(Culture.GetIcuLocaleId(), std::move(Rules)).first;
	}
	return It->second.get();
}
} // namespace

std::string PluralCategory(double Value, const FCulture& Culture)
{
	const icu::PluralRules* Rules = RulesFor(Culture);
	return Rules ? ToUtf8(Rules->select(Value)) : std::string("other");
}

std::string PluralCategory(int64 Value, const FCulture& Culture)
{
	const icu::PluralRules* Rules = RulesFor(Culture);
	if (!Rules)
	{
		return "other";
	}
	// ICU's select takes an int32 or a double, so an int64 must be converted explicitly. Values
	// outside the int32 range go through double, which is exact for whole numbers up to 2^53.
	if (Value >= INT32_MIN && Value <= INT32_MAX)
	{
		return ToUtf8(Rules->select(int32_t(Value)));
	}
	return ToUtf8(Rules->select(double(Value)));
}

std::string ToUpper(std::string_view Text, const FCulture& Culture)
{
	icu::UnicodeString U = FromUtf8(Text);
	// Case rules depend on the locale: in Turkish, "i" becomes a dotted capital. The length may
	// change too, as when "ß" becomes "SS".
	U.toUpper(LocaleOf(Culture));
	return ToUtf8(U);
}

std::string ToLower(std::string_view Text, const FCulture& Culture)
{
	icu::UnicodeString U = FromUtf8(Text);
	U.toLower(LocaleOf(Culture));
	return ToUtf8(U);
}

namespace
{
/** One collator per culture and level, made on first use: making one per comparison is slow. */
icu::Collator* FindCollator(const FCulture& Culture, ETextComparisonLevel::Type Level)
{
	static std::mutex Mutex;
	static std::map<std::pair<std::string, int>, std::unique_ptr<icu::Collator>> Collators;
	std::lock_guard<std::mutex> Lock(Mutex);
	// The level is part of the key because setStrength changes the collator itself; one shared
	// between levels would compare with whichever strength was set last.
	std::unique_ptr<icu::Collator>& Found = Collators[{std::string(Culture.GetName()), int(Level)}];
	if (!Found)
	{
		UErrorCode Status = U_ZERO_ERROR;
		Found.reset(icu::Collator::createInstance(LocaleOf(Culture), Status));
		if (U_FAILURE(Status))
		{
			// The map entry stays behind as null, so the next call for this culture and level
			// tries again.
			Found.reset();
			return nullptr;
		}
		static constexpr icu::Collator::ECollationStrength Strengths[] = {icu::Collator::TERTIARY, icu::Collator::PRIMARY,
			icu::Collator::SECONDARY, icu::Collator::TERTIARY, icu::Collator::QUATERNARY, icu::Collator::IDENTICAL};
		// Default keeps the strength that the locale's own rules set. The other levels index
		// Strengths by their numeric value, so the array must follow the order of the enum.
		if (Level != ETextComparisonLevel::Default)
		{
			Found->setStrength(Strengths[Level]);
		}
	}
	return Found.get();
}
} // namespace

// A result of 0 means equal at the chosen level, not identical bytes: at primary strength "a" and
// "A" compare equal.
int32 Collate(std::string_view A, std::string_view B, const FCulture& Culture, ETextComparisonLevel::Type Level)
{
	icu::Collator* Collator = FindCollator(Culture, Level);
	UErrorCode Status = U_ZERO_ERROR;
	const UCollationResult Result = Collator ? Collator->compare(FromUtf8(A), FromUtf8(B), Status) : UCOL_EQUAL;
	if (!Collator || U_FAILURE(Status))
	{
		// No collation data: code point order, still a total order.
		return A < B ? -1 : (B < A ? 1 : 0);
	}
	return Result == UCOL_LESS ? -1 : (Result == UCOL_GREATER ? 1 : 0);
}
} // namespace NorvaIcu
