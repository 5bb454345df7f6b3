/*
 * Implements texts that work out their display string when read, so that they follow changes of
 * language and locale. An FText points to shared data holding either a fixed string, a
 * localisation table entry or a generator function. Numbers, formatted patterns and case changes
 * are generators that capture their inputs and run again once the text revision has moved on. Each
 * generator can also build a source string, which uses fixed cultures in place of the player's.
 * Patterns are expanded by a small recursive parser that handles arguments, plural forms and
 * backtick escapes.
 */
#include "Internationalization/Text.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include "IcuUtils.h"
#include "Misc/StringUtils.h"

#include <functional>
#include <mutex>

namespace NorvaText
{
// FromString and Invariant display alike; the difference shows only in IsInitializedFromString.
enum class ETextKind : uint8
{
	FromString,
	Invariant,
	Localized,
	Generated,
};

// Copies of an FText share one of these, and with it the cached display string. The cache members
// are guarded by CacheMutex; the others are filled in before the data is wrapped in an FText and
// must not change afterwards, since they are read without a lock.
struct FTextData
{
	ETextKind Kind = ETextKind::Invariant;
	FString Namespace;
	FString Key;
	FString Source; // the string itself for string and invariant texts
	// Generated texts: builds the display string (false) or the source string (true).
	std::function<FString(bool bAsSource)> Generator;

	mutable std::mutex CacheMutex;
	// A new text matches revision 0, so the manager's revision has to be above 0 for the first
	// read to build anything.
	mutable uint64 CachedRevision = 0;
	mutable FString CachedDisplay;

	FString GetDisplay() const
	{
		if (Kind == ETextKind::FromString || Kind == ETextKind::Invariant)
		{
			return Source;
		}
		// Read before building, on purpose. If the revision moves from 7 to 8 during the build,
		// the result is stored under 7, and the next read sees the mismatch and builds again. The
		// revision must also change with the current language and locale, because generated texts
		// depend on both.
		const uint64 Revision = FTextLocalizationManager::Get().GetTextRevision();
		{
			std::lock_guard Lock(CacheMutex);
			if (CachedRevision == Revision)
			{
				return CachedDisplay;
			}
		}
		// Build outside the lock: a generator reads other texts (and the culture state).
		FString Display;
		if (Kind == ETextKind::Localized)
		{
			// Without a table entry the source string is shown.
			Display = FTextLocalizationManager::Get().FindDisplayString(Namespace, Key, Source).value_or(Source);
		}
		else
		{
			Display = Generator(false);
		}
		// Two threads may both have built the string by now. The last one to store wins, and the
		// revision stored beside it tells later readers whether it is current.
		std::lock_guard Lock(CacheMutex);
		CachedRevision = Revision;
		CachedDisplay = Display;
		return Display;
	}

	// Not cached: a generated text runs its generator on each call.
	FString GetSource() const { return Kind == ETextKind::Generated ? Generator(true) : Source; }

	// MakeGenerated and FTextInspector go through these two functions to wrap data in an FText and
	// to look inside one.
	static FText MakeText(std::shared_ptr<FTextData> Data) { return FText(std::move(Data)); }
	static const FTextData& Of(const FText& Text) { return *Text.Data; }
};

namespace
{
std::shared_ptr<FTextData> MakeData(ETextKind Kind, FString Source)
{
	auto Data = std::make_shared<FTextData>();
	Data->Kind = Kind;
	Data->Source = std::move(Source);
	return Data;
}

// The generator must be callable, since GetDisplay and GetSource invoke it unchecked. It may run
// much later and on whichever thread reads the text, so it has to own what it captures.
FText MakeGenerated(std::function<FString(bool bAsSource)> Generator)
{
	auto Data = std::make_shared<FTextData>();
	Data->Kind = ETextKind::Generated;
	Data->Generator = std::move(Generator);
	return FTextData::MakeText(std::move(Data));
}

// Texts rebuilt as source use fixed cultures so that the source does not
// depend on the player's settings: invariant digits, English plurals.
FCultureRef SourceNumberCulture() { return FInternationalization::Get().GetInvariantCulture(); }
FCultureRef SourceLanguageCulture()
{
	static const FCultureRef English = FInternationalization::Get().GetCultureByName("en");
	return English;
}

// Used only when the caller passes no options of its own.
FNumberFormattingOptions DefaultPercentOptions()
{
	FNumberFormattingOptions Options;
	Options.MaximumFractionalDigits = 0;
	return Options;
}

// ---- Formatting of patterns ----

constexpr int32 MaxFormatDepth = 32; // plural forms nest patterns; bound the recursion

// State of one formatting run, handed unchanged through nested plural forms. FormatText gets
// either Named or Ordered, the other being null; both point at arguments owned by the caller.
// Digits and plural words have separate cultures because the player's locale and language can
// differ.
struct FFormatContext
{
	const FFormatNamedArguments* Named = nullptr;
	const FFormatOrderedArguments* Ordered = nullptr;
	bool bAsSource = false;
	FCultureRef NumberCulture;
	FCultureRef LanguageCulture;
};

const FFormatArgumentValue* FindArgument(const FFormatContext& Context, std::string_view Name)
{
	if (Context.Named)
	{
		return Context.Named->Find(FString(Name));
	}
	if (Context.Ordered)
	{
		// Nine digits at most keep the index within 999999999, so the sum below cannot overflow.
		if (Name.empty() || Name.size() > 9)
		{
			return nullptr;
		}
		size_t Index = 0;
		for (char C : Name)
		{
			if (!StringUtils::IsAsciiDigit(C))
			{
				return nullptr;
			}
			Index = Index * 10 + size_t(C - '0');
		}
		// Leading zeros are accepted, so "01" finds argument 1. An index past the end counts as
		// missing, and FormatPattern then leaves the placeholder in the output.
		return Index < Context.Ordered->size() ? &(*Context.Ordered)[Index] : nullptr;
	}
	return nullptr;
}

FString ArgumentToString(const FFormatArgumentValue& Value, const FFormatContext& Context)
{
	const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
	switch (Value.GetType())
	{
	case EFormatArgumentType::Int: return NorvaIcu::FormatInteger(Value.GetIntValue(), Options, *Context.NumberCulture, false);
	case EFormatArgumentType::UInt: return NorvaIcu::FormatUnsigned(Value.GetUIntValue(), Options, *Context.NumberCulture, false);
	case EFormatArgumentType::Float: return NorvaIcu::FormatDouble(double(Value.GetFloatValue()), Options, *Context.NumberCulture, false);
	case EFormatArgumentType::Double: return NorvaIcu::FormatDouble(Value.GetDoubleValue(), Options, *Context.NumberCulture, false);
	case EFormatArgumentType::Text:
		// A nested text follows the same mode as the whole run, so a source string never picks up
		// a translation.
		return Context.bAsSource ? Value.GetTextValue().BuildSourceString() : Value.GetTextValue().ToString();
	}
	return {};
}

std::string PluralCategoryOf(const FFormatArgumentValue& Value, const FCulture& Culture)
{
	switch (Value.GetType())
	{
	case EFormatArgumentType::Int: return NorvaIcu::PluralCategory(Value.GetIntValue(), Culture);
	case EFormatArgumentType::UInt:
		// Casting a value above INT64_MAX to int64 would turn it negative, so such values are
		// classified as doubles.
		return Value.GetUIntValue() <= uint64(INT64_MAX) ? NorvaIcu::PluralCategory(int64(Value.GetUIntValue()), Culture)
														 : NorvaIcu::PluralCategory(double(Value.GetUIntValue()), Culture);
	case EFormatArgumentType::Float: return NorvaIcu::PluralCategory(double(Value.GetFloatValue()), Culture);
	case EFormatArgumentType::Double: return NorvaIcu::PluralCategory(Value.GetDoubleValue(), Culture);
	case EFormatArgumentType::Text: break; // a text has no plural category
	}
	return "other";
}

// The plural categories ICU can return. Any other key makes ParsePluralForms reject the whole
// list.
bool IsPluralKeyword(std::string_view Key)
{
	return Key == "zero" || Key == "one" || Key == "two" || Key == "few" || Key == "many" || Key == "other";
}

/**
 * Finds the ')' that closes a modifier's argument list starting at Pos
 * (just after '('); quotes, braces and parentheses nest. npos when unclosed.
 */
size_t FindModifierEnd(std::string_view Pattern, size_t Pos)
{
	// Parentheses and braces share one counter. In "one=a(b),other=c)" the '(' raises it to 1, the
	// first ')' brings it back to 0, and the last ')' is met at 0, so its position, 16, is
	// returned.
	int32 Depth = 0;
	bool bQuoted = false;
	for (; Pos < Pattern.size(); ++Pos)
	{
		const char C = Pattern[Pos];
		if (C == '`')
		{
			++Pos; // the next character is literal
			continue;
		}
		if (bQuoted)
		{
			bQuoted = C != '"';
			continue;
		}
		if (C == '"')
		{
			bQuoted = true;
		}
		else if (C == '(' || C == '{')
		{
			++Depth;
		}
		else if (C == ')' || C == '}')
		{
			if (Depth == 0)
			{
				// A '}' at depth 0 closes something opened before this list, so the list itself
				// was never closed.
				return C == ')' ? Pos : std::string_view::npos;
			}
			--Depth;
		}
	}
	return std::string_view::npos;
}

/** "one=item,other=\"two items\"" into (keyword, form pattern) pairs; false when malformed. */
bool ParsePluralForms(std::string_view Arguments, std::vector<std::pair<std::string, std::string>>& Out)
{
	// For one=item,other="two items" the first round finds '=' at 3, reads "item" up to the comma
	// at 8 and goes on from 9; the second reads the quoted form and ends the list. On failure Out
	// may already hold some pairs, so callers must ignore it.
	size_t Pos = 0;
	while (Pos <= Arguments.size())
	{
		const size_t Equals = Arguments.find('=', Pos);
		// Also reached for an empty list and after a trailing comma, where nothing is left to
		// search; both count as malformed.
		if (Equals == std::string_view::npos)
		{
			return false;
		}
		const std::string Key(StringUtils::TrimView(Arguments.substr(Pos, Equals - Pos)));
		if (!IsPluralKeyword(Key))
		{
			return false;
		}
		Pos = Equals + 1;
		while (Pos < Arguments.size() && StringUtils::IsAsciiWhitespace(Arguments[Pos]))
		{
			++Pos;
		}
		std::string Value;
		if (Pos < Arguments.size() && Arguments[Pos] == '"')
		{
			// Quoted: up to the next unescaped quote; a backtick keeps the next character as is.
			++Pos;
			bool bClosed = false;
			while (Pos < Arguments.size())
			{
				const char C = Arguments[Pos];
				// Only an escaped quote is resolved here. Other backticks stay in Value, because
				// the form is itself a pattern and FormatPattern still has to see escapes such as
				// `{.
				if (C == '`' && Pos + 1 < Arguments.size() && Arguments[Pos + 1] == '"')
				{
					Value.push_back('"');
					Pos += 2;
					continue;
				}
				if (C == '"')
				{
					bClosed = true;
					++Pos;
					break;
				}
				Value.push_back(C);
				++Pos;
			}
			if (!bClosed)
			{
				return false;
			}
			while (Pos < Arguments.size() && StringUtils::IsAsciiWhitespace(Arguments[Pos]))
			{
				++Pos;
			}
			// After the closing quote only a comma or the end may follow, so stray text is
			// rejected instead of silently dropped.
			if (Pos < Arguments.size() && Arguments[Pos] != ',')
			{
				return false;
			}
		}
		else
		{
			// Unquoted: up to the next ',' outside braces and parentheses.
			const size_t Start = Pos;
			// Depth keeps the commas of a nested plural from splitting the outer list: in
			// other={0}|plural(one=a,other=b) the inner comma is met at depth 1.
			int32 Depth = 0;
			for (; Pos < Arguments.size(); ++Pos)
			{
				const char C = Arguments[Pos];
				if (C == '`')
				{
					++Pos;
					continue;
				}
				if (C == '{' || C == '(')
				{
					++Depth;
				}
				else if ((C == '}' || C == ')') && Depth > 0)
				{
					--Depth;
				}
				else if (C == ',' && Depth == 0)
				{
					break;
				}
			}
			// A backtick as the last character pushes Pos past the end, hence the min. Only
			// unquoted forms are trimmed, so a form that needs outer spaces must be quoted.
			Value = std::string(StringUtils::TrimView(Arguments.substr(Start, std::min(Pos, Arguments.size()) - Start)));
		}
		Out.emplace_back(Key, std::move(Value));
		if (Pos >= Arguments.size())
		{
			return true;
		}
		++Pos; // past ','
	}
	return true;
}

FString FormatPattern(std::string_view Pattern, const FFormatContext& Context, int32 Depth);

// Picks the form for the value's category, wherever it stands in the list. If the language asks
// for "few" and only "one" and "other" exist, "other" is used; with neither a match nor "other"
// the result is empty.
FString ApplyPlural(const FFormatArgumentValue& Value, const std::vector<std::pair<std::string, std::string>>& Forms,
	const FFormatContext& Context, int32 Depth)
{
	const std::string Category = PluralCategoryOf(Value, *Context.LanguageCulture);
	const std::string* Chosen = nullptr;
	for (const auto& [Key, Form] : Forms)
	{
		if (Key == Category)
		{
			Chosen = &Form;
			break;
		}
		if (Key == "other")
		{
			Chosen = &Form; // the fallback when the culture's category has no form
		}
	}
	return Chosen ? FormatPattern(*Chosen, Context, Depth + 1) : FString();
}

// Copies the pattern from left to right, replacing arguments on the way. With the value 1, "{0}
// {0}|plural(one=file,other=files)" becomes "1 file" in English; with 3 it becomes "3 files".
FString FormatPattern(std::string_view Pattern, const FFormatContext& Context, int32 Depth)
{
	// The outermost pattern has depth 0, so levels 0 to 32 are expanded and a deeper form is
	// returned as written.
	if (Depth > MaxFormatDepth)
	{
		return FString(Pattern);
	}
	FString Out;
	Out.reserve(Pattern.size());
	size_t Pos = 0;
	while (Pos < Pattern.size())
	{
		const char C = Pattern[Pos];
		// A backtick before any other character is ordinary text and is copied.
		if (C == '`' && Pos + 1 < Pattern.size() && (Pattern[Pos + 1] == '{' || Pattern[Pos + 1] == '}' || Pattern[Pos + 1] == '`'))
		{
			Out.push_back(Pattern[Pos + 1]);
			Pos += 2;
			continue;
		}
		if (C != '{')
		{
			Out.push_back(C);
			++Pos;
			continue;
		}
		// An argument: "{Name}", optionally followed by "|plural(...)".
		const size_t NameEnd = Pattern.find_first_of("{}`", Pos + 1);
		// A name has at least one character and ends at the first '}' with no brace or backtick
		// before it. In "{a{b}" the first brace is therefore copied as text and "{b}" is still
		// recognised.
		if (NameEnd == std::string_view::npos || Pattern[NameEnd] != '}' || NameEnd == Pos + 1)
		{
			Out.push_back(C); // not an argument: a literal brace
			++Pos;
			continue;
		}
		const std::string_view Name = Pattern.substr(Pos + 1, NameEnd - Pos - 1);
		size_t TokenEnd = NameEnd + 1;
		std::vector<std::pair<std::string, std::string>> PluralForms;
		bool bPlural = false;
		constexpr std::string_view PluralPrefix = "|plural(";
		if (Pattern.substr(TokenEnd, PluralPrefix.size()) == PluralPrefix)
		{
			const size_t ArgsStart = TokenEnd + PluralPrefix.size();
			const size_t ArgsEnd = FindModifierEnd(Pattern, ArgsStart);
			if (ArgsEnd != std::string_view::npos && ParsePluralForms(Pattern.substr(ArgsStart, ArgsEnd - ArgsStart), PluralForms))
			{
				// TokenEnd moves past the modifier only if it parsed. Otherwise the argument is
				// formatted normally and the "|plural(" part is copied as plain text by the
				// following rounds.
				bPlural = true;
				TokenEnd = ArgsEnd + 1;
			}
		}
		const FFormatArgumentValue* Value = FindArgument(Context, Name);
		if (!Value)
		{
			Out.append(Pattern.substr(Pos, TokenEnd - Pos)); // missing: keep what was written
		}
		else if (bPlural)
		{
			Out += ApplyPlural(*Value, PluralForms, Context, Depth);
		}
		else
		{
			// The inserted string goes straight to the output and is not scanned again, so braces
			// inside an argument's value stay as they are.
			Out += ArgumentToString(*Value, Context);
		}
		Pos = TokenEnd;
	}
	return Out;
}

FString FormatText(const FText& Pattern, const FFormatNamedArguments* Named, const FFormatOrderedArguments* Ordered, bool bAsSource)
{
	FFormatContext Context;
	Context.Named = Named;
	Context.Ordered = Ordered;
	Context.bAsSource = bAsSource;
	// Both cultures are chosen once per run, so nested forms use the same ones even if the
	// player's settings change meanwhile.
	Context.NumberCulture = bAsSource ? SourceNumberCulture() : FInternationalization::Get().GetCurrentLocale();
	Context.LanguageCulture = bAsSource ? SourceLanguageCulture() : FInternationalization::Get().GetCurrentLanguage();
	return FormatPattern(bAsSource ? Pattern.BuildSourceString() : Pattern.ToString(), Context, 0);
}
} // namespace
} // namespace NorvaText

using namespace NorvaText;

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

// Shares the data of the empty text, so default construction allocates nothing and Data is not
// null, which the methods below rely on. GetEmpty must therefore use the constructor that takes
// data; the default one would call back into GetEmpty.
FText::FText() : Data(GetEmpty().Data) {}

const FText& FText::GetEmpty()
{
	// Never destroyed: objects torn down with the program's statics still make
	// empty texts, whatever the order of destruction.
	static const FText* Empty = new FText(MakeData(ETextKind::Invariant, FString()));
	return *Empty;
}

FText FText::FromString(const FString& String) { return FText(MakeData(ETextKind::FromString, String)); }
FText FText::FromString(FString&& String) { return FText(MakeData(ETextKind::FromString, std::move(String))); }
FText FText::AsCultureInvariant(const FString& String) { return FText(MakeData(ETextKind::Invariant, String)); }
// Freezes what the text displays now: the result no longer follows the language, and its namespace
// and key are gone.
FText FText::AsCultureInvariant(const FText& Text) { return FText(MakeData(ETextKind::Invariant, Text.ToString())); }

// No lookup happens here. The table is consulted when the text is read, so a translation that
// becomes available later is found once the revision changes.
FText FText::AsLocalizable_Advanced(std::string_view Namespace, std::string_view Key, std::string_view Source)
{
	auto Data = MakeData(ETextKind::Localized, FString(Source));
	Data->Namespace = FString(Namespace);
	Data->Key = FString(Key);
	return FText(std::move(Data));
}

namespace
{
template <class TValue, class TFormat>
FText MakeNumberText(TValue Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture, bool bPercent, TFormat Format)
{
	// The options are copied because the generator runs after this call, when the caller's pointer
	// may no longer be valid.
	const FNumberFormattingOptions Copy = Options ? *Options : (bPercent ? DefaultPercentOptions() : FNumberFormattingOptions());
	return MakeGenerated([Value, Copy, TargetCulture, bPercent, Format](bool bAsSource) -> FString {
		// A null TargetCulture means the locale current at each rebuild, not the one at creation.
		// A given culture fixes the display string only; the source string still uses invariant
		// digits.
		const FCultureRef Culture =
			bAsSource ? SourceNumberCulture() : (TargetCulture ? TargetCulture : FInternationalization::Get().GetCurrentLocale());
		return Format(Value, Copy, *Culture, bPercent);
	});
}
} // namespace

FText FText::AsNumberInt64(int64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture, false, &NorvaIcu::FormatInteger);
}
FText FText::AsNumberUInt64(uint64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture, false, &NorvaIcu::FormatUnsigned);
}
FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture, false, &NorvaIcu::FormatDouble);
}
FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	// Widening is exact, so 0.1f arrives as 0.100000001490116...; the maximum of fractional digits
	// decides how much of that shows.
	return AsNumber(double(Value), Options, TargetCulture);
}
FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	// Value is the plain fraction, 0.25 for 25%. The formatter does the scaling, so it must not be
	// multiplied here.
	return MakeNumberText(Value, Options, TargetCulture, true, &NorvaIcu::FormatDouble);
}
FText FText::AsPercent(float Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return AsPercent(double(Value), Options, TargetCulture);
}

FText FText::Format(const FText& Pattern, const FFormatNamedArguments& Arguments)
{
	// Pattern and arguments are captured by value, so later changes to the caller's containers
	// have no effect. Text arguments are read again at each rebuild and so follow the language as
	// well.
	return MakeGenerated([Pattern, Arguments](bool bAsSource) { return FormatText(Pattern, &Arguments, nullptr, bAsSource); });
}

FText FText::Format(const FText& Pattern, const FFormatOrderedArguments& Arguments)
{
	return MakeGenerated([Pattern, Arguments](bool bAsSource) { return FormatText(Pattern, nullptr, &Arguments, bAsSource); });
}

// Has to build the display string first, so the answer can differ between languages.
bool FText::IsEmpty() const { return Data->GetDisplay().empty(); }
FString FText::ToString() const { return Data->GetDisplay(); }
FString FText::BuildSourceString() const { return Data->GetSource(); }
bool FText::IsCultureInvariant() const { return Data->Kind == ETextKind::FromString || Data->Kind == ETextKind::Invariant; }
bool FText::IsInitializedFromString() const { return Data->Kind == ETextKind::FromString; }

// Compares identity, not what is shown. Two texts made separately by FromString or by Format are
// not identical even if they read the same, while copies of one text are.
bool FText::IdenticalTo(const FText& Other) const
{
	if (Data == Other.Data)
	{
		return true;
	}
	// One entry of the localisation table, whichever call made the text.
	return Data->Kind == ETextKind::Localized && Other.Data->Kind == ETextKind::Localized && Data->Namespace == Other.Data->Namespace &&
		Data->Key == Other.Data->Key && Data->Source == Other.Data->Source;
}

FText FText::ToUpper() const
{
	// Captures a copy rather than this, because the new text may outlive the one it was made from.
	const FText Self = *this;
	return MakeGenerated([Self](bool bAsSource) {
		return bAsSource ? NorvaIcu::ToUpper(Self.BuildSourceString(), *SourceLanguageCulture())
						 : NorvaIcu::ToUpper(Self.ToString(), *FInternationalization::Get().GetCurrentLanguage());
	});
}

FText FText::ToLower() const
{
	const FText Self = *this;
	return MakeGenerated([Self](bool bAsSource) {
		return bAsSource ? NorvaIcu::ToLower(Self.BuildSourceString(), *SourceLanguageCulture())
						 : NorvaIcu::ToLower(Self.ToString(), *FInternationalization::Get().GetCurrentLanguage());
	});
}

int32 FText::CompareTo(const FText& Other) const
{
	// The order follows the current language, so a list sorted with it needs sorting again after a
	// language change.
	return NorvaIcu::Collate(ToString(), Other.ToString(), *FInternationalization::Get().GetCurrentLanguage());
}

int32 FTextComparison::CompareTo(const FString& A, const FString& B, ETextComparisonLevel::Type ComparisonLevel)
{
	return NorvaIcu::Collate(A, B, *FInternationalization::Get().GetCurrentLanguage(), ComparisonLevel);
}

bool FTextComparison::EqualTo(const FString& A, const FString& B, ETextComparisonLevel::Type ComparisonLevel)
{
	// Equality depends on the level: at primary level, strings that differ only in case or accents
	// normally count as equal.
	return CompareTo(A, B, ComparisonLevel) == 0;
}

FString FFormatArgumentValue::ToFormattedString() const
{
	// Runs the value through a one-argument pattern, so it gets the same grouping, locale and text
	// handling as an argument inside a larger format.
	FFormatOrderedArguments One{*this};
	return FText::Format(FText::AsCultureInvariant(FString("{0}")), One).ToString();
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	const FTextData& Data = FTextData::Of(Text);
	// Only a direct table entry has a namespace. A text made by Format or ToUpper reports none,
	// even when its input was localized.
	return Data.Kind == ETextKind::Localized ? TOptional<FString>(Data.Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	const FTextData& Data = FTextData::Of(Text);
	return Data.Kind == ETextKind::Localized ? TOptional<FString>(Data.Key) : TOptional<FString>();
}

FTextId FTextInspector::GetTextId(const FText& Text)
{
	const FTextData& Data = FTextData::Of(Text);
	// Other kinds of text give a default-constructed id, so here a missing id is not signalled by
	// an unset optional as in GetNamespace and GetKey.
	return Data.Kind == ETextKind::Localized ? FTextId(Data.Namespace, Data.Key) : FTextId();
}
