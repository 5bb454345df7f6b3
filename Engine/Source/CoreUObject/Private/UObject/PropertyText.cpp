// Text export and import of property values in the engine's text form.
#include "ObjectInternals.h"

#include "Misc/OutputDevice.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace NorvaUObject;

namespace
{
// The ranges are compared by hand, so the answer does not depend on the locale and a byte above
// 127 is not an identifier character. ':' , '.', '+' and '-' are left out on purpose of the test:
// ReadIdentifier and ImportFloating add the ones they need themselves.
bool IsIdentChar(char C)
{
	return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
}

FString Preview(const FTextCursor& Cursor)
{
	// Error messages show at most 40 bytes of what is left; at the end of the text the preview is
	// empty.
	const size_t N = std::min<size_t>(size_t(Cursor.End - Cursor.Cur), 40);
	return FString(Cursor.Cur, N);
}

using StringUtils::AppendQuoted;

/**
 * Whether an unquoted export of a text would not read back as it stands:
 * import skips blanks before a value and takes a leading quote as quoting.
 */
bool NeedsQuotes(std::string_view Text)
{
	// An empty text can stay bare: the undelimited branch of ReadStringValue takes an empty rest
	// as an empty string.
	if (Text.empty())
	{
		return false;
	}
	const char First = Text.front();
	// Looking at the first character is enough, because an unquoted, undelimited value runs to the
	// end of the text. So a,"b" is written as it stands, while a text that begins with a blank or
	// a quote needs quoting.
	return First == ' ' || First == '\t' || First == '\r' || First == '\n' || First == '"';
}

void AppendString(FString& Out, std::string_view Text, int32 PortFlags)
{
	// Inside a list a bare string would end at its first ',' or ')', so delimited text is quoted
	// whatever it holds.
	if ((PortFlags & PPF_Delimited) || NeedsQuotes(Text))
	{
		AppendQuoted(Out, Text);
	}
	else
	{
		Out += Text;
	}
}

/** A quoted string at the cursor, with escapes. */
bool ReadQuoted(FTextCursor& Cursor, FString& Out, FImportErrors& Errors)
{
	// On success the cursor stands just after the closing quote. On an unterminated string it
	// stands at the end of the text, and Out holds what was read so far.
	if (!Cursor.Consume('"'))
	{
		Errors.Report("expected '\"' at '%s'", Preview(Cursor).c_str());
		return false;
	}
	Out.clear();
	while (!Cursor.AtEnd())
	{
		const char C = *Cursor.Cur++;
		if (C == '"')
		{
			return true;
		}
		if (C == '\\')
		{
			// A backslash as the last character has nothing to escape; leaving the loop leads to
			// the unterminated error below.
			if (Cursor.AtEnd())
			{
				break;
			}
			const char E = *Cursor.Cur++;
			switch (E)
			{
			case 'n': Out += '\n'; break;
			case 'r': Out += '\r'; break;
			case 't': Out += '\t'; break;
			default: Out += E; break;
			}
			continue;
		}
		Out += C;
	}
	Errors.Report("unterminated quoted string");
	return false;
}

/** An unquoted value inside a structure or array: up to ',' or ')' (blanks trimmed). */
FString ReadDelimitedToken(FTextCursor& Cursor)
{
	// The delimiter is left unread, since ReadList decides what follows an item. With "dark red
	// ,2)" the result is "dark red" and the cursor stands at the comma. Leading blanks are not
	// trimmed here; ReadList and the structure import skip them before reading a value.
	const char* Start = Cursor.Cur;
	while (!Cursor.AtEnd() && *Cursor.Cur != ',' && *Cursor.Cur != ')')
	{
		++Cursor.Cur;
	}
	const char* End = Cursor.Cur;
	while (End > Start && (End[-1] == ' ' || End[-1] == '\t'))
	{
		--End;
	}
	return FString(Start, size_t(End - Start));
}

/** A string value: quoted, else (delimited) a token, else the rest of the text. */
bool ReadStringValue(FTextCursor& Cursor, int32 PortFlags, FString& Out, FImportErrors& Errors)
{
	if (Cursor.Peek() == '"')
	{
		return ReadQuoted(Cursor, Out, Errors);
	}
	if (PortFlags & PPF_Delimited)
	{
		Out = ReadDelimitedToken(Cursor);
		return true;
	}
	// Undelimited, the value owns everything up to the end, commas and trailing blanks included,
	// so the cursor is at the end afterwards.
	Out.assign(Cursor.Cur, size_t(Cursor.End - Cursor.Cur));
	Cursor.Cur = Cursor.End;
	return true;
}

// Returns an empty string and leaves the cursor where it is when no identifier starts there;
// callers test for that. bAllowScope also takes ':' so that a scoped enumerator such as
// EColor::Red is read as one word.
FString ReadIdentifier(FTextCursor& Cursor, bool bAllowScope = false)
{
	const char* Start = Cursor.Cur;
	while (!Cursor.AtEnd() && (IsIdentChar(*Cursor.Cur) || (bAllowScope && *Cursor.Cur == ':')))
	{
		++Cursor.Cur;
	}
	return FString(Start, size_t(Cursor.Cur - Start));
}

/** Skips one value of unknown type (balanced parentheses, quoted strings). */
void SkipValue(FTextCursor& Cursor)
{
	// Depth counts the parentheses opened inside the value itself. For "(X=1,Y=(2,3)),Z=4" it goes
	// 1, 2, 1, 0, and the scan stops at the comma before Z, which ReadList then consumes.
	int32 Depth = 0;
	while (!Cursor.AtEnd())
	{
		const char C = *Cursor.Cur;
		// A quoted string is passed over as a unit, so that commas and parentheses inside it do
		// not count.
		if (C == '"')
		{
			++Cursor.Cur;
			while (!Cursor.AtEnd() && *Cursor.Cur != '"')
			{
				// The character after a backslash is stepped over too; otherwise an escaped quote
				// would end the string early.
				if (*Cursor.Cur == '\\' && Cursor.Cur + 1 < Cursor.End)
				{
					++Cursor.Cur;
				}
				++Cursor.Cur;
			}
			Cursor.Consume('"');
			continue;
		}
		if (C == '(')
		{
			++Depth;
		}
		else if (C == ')')
		{
			// A ')' at depth 0 closes the list around the value, so it must stay for the caller.
			if (Depth == 0)
			{
				return;
			}
			--Depth;
		}
		else if (C == ',' && Depth == 0)
		{
			return;
		}
		++Cursor.Cur;
	}
}

/** "(" items separated by "," then ")"; ReadItem reads one item at the cursor. */
template <class F>
bool ReadList(FTextCursor& Cursor, FImportErrors& Errors, F&& ReadItem)
{
	// ReadItem must consume its item and report its own error, because a false return is passed on
	// without a message. On failure the cursor stays near the fault, and items already read keep
	// their effect on the target.
	Cursor.SkipSpaces();
	if (!Cursor.Consume('('))
	{
		Errors.Report("expected '(' at '%s'", Preview(Cursor).c_str());
		return false;
	}
	Cursor.SkipSpaces();
	// "()" is an empty list, for which ReadItem is not called at all.
	if (Cursor.Consume(')'))
	{
		return true;
	}
	for (;;)
	{
		Cursor.SkipSpaces();
		if (!ReadItem())
		{
			return false;
		}
		Cursor.SkipSpaces();
		if (Cursor.Consume(','))
		{
			Cursor.SkipSpaces();
			// "(1,2,)" therefore holds two items. The check comes before the next ReadItem call,
			// which would otherwise find ')' where it expects a value.
			if (Cursor.Consume(')')) // a trailing comma
			{
				return true;
			}
			continue;
		}
		if (Cursor.Consume(')'))
		{
			return true;
		}
		Errors.Report("expected ',' or ')' at '%s'", Preview(Cursor).c_str());
		return false;
	}
}

/** A scratch value of a property's type. */
struct FScratch
{
	// Gives ImportValue and CopyCompleteValue an initialised value to write into, apart from the
	// target. The property must outlive the scratch, because the destructor uses it again.
	explicit FScratch(const FProperty* InProperty) : Property(InProperty)
	{
		const FTypeOps* Ops = Property->GetTypeOps();
		// At least one byte is requested, and the alignment is raised to that of max_align_t when
		// the type asks for less. The destructor works out the same alignment, as aligned operator
		// delete requires the one used for the allocation; change both together.
		Memory = static_cast<uint8*>(::operator new(size_t(std::max(Ops->Size, 1)), std::align_val_t(std::max<size_t>(size_t(Ops->Align), alignof(std::max_align_t)))));
		Property->InitializeValue(Memory);
	}
	~FScratch()
	{
		const FTypeOps* Ops = Property->GetTypeOps();
		// The value is destroyed before its memory is released, so that strings or arrays it owns
		// are freed.
		Property->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(std::max<size_t>(size_t(Ops->Align), alignof(std::max_align_t))));
	}
	// A copy would destroy and free the same Memory twice. Code that has to collect scratches
	// holds them through unique_ptr.
	FScratch(const FScratch&) = delete;
	FScratch& operator=(const FScratch&) = delete;
	const FProperty* Property;
	uint8* Memory = nullptr;
};

/** An object path at the cursor: None, "Path", Class'Path' or Path. */
bool ReadObjectPath(FTextCursor& Cursor, int32 PortFlags, FString& Out, FImportErrors& Errors)
{
	// Class names are dropped, not checked: Texture'/Game/A.A' gives /Game/A.A. An empty result
	// still returns true, and the ImportValue callers treat it as None.
	Cursor.SkipSpaces();
	if (Cursor.Peek() == '"')
	{
		return ReadQuoted(Cursor, Out, Errors);
	}
	const char* Start = Cursor.Cur;
	while (!Cursor.AtEnd())
	{
		const char C = *Cursor.Cur;
		if (C == '\'')
		{
			// Class'Path': the path is between the quotes.
			++Cursor.Cur;
			const char* PathStart = Cursor.Cur;
			while (!Cursor.AtEnd() && *Cursor.Cur != '\'')
			{
				++Cursor.Cur;
			}
			if (!Cursor.Consume('\''))
			{
				// The message shows the text from the start of the reference, class name included,
				// to make the place easy to find.
				Errors.Report("unterminated object reference '%s'", FString(Start, size_t(Cursor.Cur - Start)).c_str());
				return false;
			}
			// The cursor is already past the closing apostrophe, hence the step back by one.
			Out.assign(PathStart, size_t(Cursor.Cur - 1 - PathStart));
			return true;
		}
		// These characters end a bare path and are left for the caller. '(' ends it only in
		// delimited text; elsewhere it is taken as part of the path.
		if (C == ',' || C == ')' || C == ' ' || C == '\t' || C == '\r' || C == '\n' || ((PortFlags & PPF_Delimited) && C == '('))
		{
			break;
		}
		++Cursor.Cur;
	}
	Out.assign(Start, size_t(Cursor.Cur - Start));
	return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Numbers

void NorvaUObject::ExportNumber(FString& Out, int64 Value) { Out += std::to_string(Value); }
void NorvaUObject::ExportNumber(FString& Out, uint64 Value) { Out += std::to_string(Value); }

// Tries one significant digit, then two, and so on, until the text reads back as exactly the same
// value. 0.1f stops at one digit with "0.1", 12 needs two and becomes "12.0", and 100 stops at one
// digit with "1e+02".
template <class T>
static void ExportShortestFloat(FString& Out, T Value, int32 MaxDigits)
{
	// NaN compares unequal to itself, so the loop below could not find a match for it. The words
	// written here and for infinity are the ones ImportFloating knows.
	if (std::isnan(Value))
	{
		Out += "nan";
		return;
	}
	if (std::isinf(Value))
	{
		Out += Value < 0 ? "-inf" : "inf";
		return;
	}
	char Buffer[64];
	for (int32 Digits = 1; Digits <= MaxDigits; ++Digits)
	{
		std::snprintf(Buffer, sizeof(Buffer), "%.*g", Digits, double(Value));
		// The text is read back in the value's own type. The double nearest to "0.1" differs from
		// 0.1f widened to double, so comparing as doubles would make floats come out with needless
		// digits.
		const T Back = std::is_same_v<T, float> ? T(std::strtof(Buffer, nullptr)) : T(std::strtod(Buffer, nullptr));
		if (Back == Value)
		{
			break;
		}
	}
	FString Text(Buffer);
	// Text with an exponent is left alone: 5 becomes "5.0", while "1e+02" stays as it is.
	if (Text.find_first_of(".en") == FString::npos)
	{
		Text += ".0"; // the engine's floats always show a decimal point
	}
	Out += Text;
}

// Nine significant digits are enough to tell any two floats apart, and seventeen any two doubles,
// so the loop finds a match at the latest on its last pass.
void NorvaUObject::ExportFloat(FString& Out, float Value) { ExportShortestFloat(Out, Value, 9); }
void NorvaUObject::ExportDouble(FString& Out, double Value) { ExportShortestFloat(Out, Value, 17); }

// Reads an optional sign and decimal digits and stops at the first other character, so "12abc"
// succeeds with 12 and leaves "abc" to the caller. Out is written only on success.
bool NorvaUObject::ImportSigned(FTextCursor& Cursor, int64 Min, int64 Max, int64& Out, FImportErrors& Errors)
{
	Cursor.SkipSpaces();
	const char* Start = Cursor.Cur;
	bool bNegative = false;
	if (Cursor.Consume('-'))
	{
		bNegative = true;
	}
	else
	{
		Cursor.Consume('+');
	}
	uint64 Magnitude = 0;
	int32 Digits = 0;
	// Limit is the largest magnitude allowed for the sign. Min is raised by one before it is
	// negated, because negating the lowest int64 would overflow: for -128 this gives 127 + 1 =
	// 128.
	const uint64 Limit = bNegative ? uint64(-(Min + 1)) + 1 : uint64(Max);
	while (!Cursor.AtEnd() && *Cursor.Cur >= '0' && *Cursor.Cur <= '9')
	{
		const uint64 Digit = uint64(*Cursor.Cur - '0');
		// Tests before multiplying, so Magnitude cannot wrap. With Limit 127, "127" passes since
		// 12 > (127 - 7) / 10 = 12 is false; "128" is refused since 12 > (127 - 8) / 10 = 11.
		if (Magnitude > (Limit - Digit) / 10)
		{
			Errors.Report("'%s' is out of range", FString(Start, size_t(Cursor.End - Start)).substr(0, 32).c_str());
			return false;
		}
		Magnitude = Magnitude * 10 + Digit;
		++Cursor.Cur;
		++Digits;
	}
	// Catches an empty value as well as a sign with no digits behind it.
	if (Digits == 0)
	{
		Errors.Report("expected a whole number at '%s'", Preview(Cursor).c_str());
		return false;
	}
	// A magnitude of 2^63 does not fit in int64, so the lowest value is returned directly instead
	// of by negation.
	Out = bNegative ? (Magnitude == uint64(1) << 63 ? std::numeric_limits<int64>::min() : -int64(Magnitude)) : int64(Magnitude);
	return true;
}

bool NorvaUObject::ImportUnsigned(FTextCursor& Cursor, uint64 Max, uint64& Out, FImportErrors& Errors)
{
	Cursor.SkipSpaces();
	const char* Start = Cursor.Cur;
	// A '+' is allowed, but '-' is not consumed, so "-1" ends at the digit count below with the
	// non-negative message.
	Cursor.Consume('+');
	uint64 Value = 0;
	int32 Digits = 0;
	while (!Cursor.AtEnd() && *Cursor.Cur >= '0' && *Cursor.Cur <= '9')
	{
		const uint64 Digit = uint64(*Cursor.Cur - '0');
		// The same test before multiplying as in ImportSigned. For Max 255, "256" is refused at
		// its last digit because 25 > (255 - 6) / 10 = 24.
		if (Value > (Max - Digit) / 10)
		{
			Errors.Report("'%s' is out of range", FString(Start, size_t(Cursor.End - Start)).substr(0, 32).c_str());
			return false;
		}
		Value = Value * 10 + Digit;
		++Cursor.Cur;
		++Digits;
	}
	if (Digits == 0)
	{
		Errors.Report("expected a non-negative whole number at '%s'", Preview(Cursor).c_str());
		return false;
	}
	Out = Value;
	return true;
}

namespace
{
/** Bytes of the decimal number at the front of Text: sign, digits with at most one '.', an exponent with digits. */
size_t NumberPrefixLength(std::string_view Text)
{
	// Measures without converting: "1.5e3" gives 5, "1.5.5" gives 3, ".5" and "5." give 2, and "."
	// gives 0. ImportFloating compares the length with the whole token to find malformed numbers.
	size_t Pos = 0;
	if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
	{
		++Pos;
	}
	size_t Digits = 0;
	for (; Pos < Text.size() && StringUtils::IsAsciiDigit(Text[Pos]); ++Pos)
	{
		++Digits;
	}
	if (Pos < Text.size() && Text[Pos] == '.')
	{
		for (++Pos; Pos < Text.size() && StringUtils::IsAsciiDigit(Text[Pos]); ++Pos)
		{
			++Digits;
		}
	}
	// One digit on either side of the point is enough; a sign or a point alone is no number.
	if (Digits == 0)
	{
		return 0;
	}
	if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E'))
	{
		size_t Exponent = Pos + 1;
		if (Exponent < Text.size() && (Text[Exponent] == '+' || Text[Exponent] == '-'))
		{
			++Exponent;
		}
		const size_t ExponentDigits = Exponent;
		while (Exponent < Text.size() && StringUtils::IsAsciiDigit(Text[Exponent]))
		{
			++Exponent;
		}
		// The exponent is counted only when it has a digit. For "2e+" the length stays 1, so the
		// 'e' is left over and the caller refuses the token.
		if (Exponent > ExponentDigits)
		{
			Pos = Exponent;
		}
	}
	return Pos;
}
} // namespace

// The token is collected first and judged afterwards, so that a malformed number is refused whole
// instead of being read up to the fault. On failure the cursor has moved over leading blanks only,
// and Out is unchanged.
bool NorvaUObject::ImportFloating(FTextCursor& Cursor, double& Out, bool bSingle, FImportErrors& Errors)
{
	Cursor.SkipSpaces();
	const char* Scan = Cursor.Cur;
	// Letters are included so that nan and inf arrive in one piece and "1.5abc" is seen with its
	// tail.
	while (Scan < Cursor.End && (IsIdentChar(*Scan) || *Scan == '.' || *Scan == '+' || *Scan == '-'))
	{
		++Scan;
	}
	const std::string_view Token(Cursor.Cur, size_t(Scan - Cursor.Cur));
	if (Token.empty())
	{
		Errors.Report("expected a number at '%s'", Preview(Cursor).c_str());
		return false;
	}
	const FString Shown(Token.substr(0, 64));

	// The words export writes for values that are not finite read back as those values.
	static const struct
	{
		const char* Word;
		double Value;
	} NonFinite[] = {{"nan", std::numeric_limits<double>::quiet_NaN()}, {"inf", HUGE_VAL}, {"+inf", HUGE_VAL}, {"-inf", -HUGE_VAL}};
	for (const auto& Entry : NonFinite)
	{
		// The whole token has to match, ignoring case, so a longer word that starts with "inf" is
		// not taken for infinity.
		if (StringUtils::EqualsIgnoreCase(Token, Entry.Word))
		{
			Cursor.Cur = Scan;
			Out = Entry.Value;
			return true;
		}
	}

	// A number followed by letters or another point ("1.5abc", "1.5.5") is not a number.
	const size_t Length = NumberPrefixLength(Token);
	// A '+' or '-' after the number is not refused here: "1-2" gives 1 and the cursor stops at
	// "-2", which the caller then has to deal with.
	if (Length == 0 || (Length < Token.size() && (IsIdentChar(Token[Length]) || Token[Length] == '.')))
	{
		Errors.Report("'%s' is not a number", Shown.c_str());
		return false;
	}
	const std::string_view Number = Token.substr(0, Length);
	// Too small to hold reads as zero; too large is refused.
	double Value = 0.0;
	if (!StringUtils::ParseNumber(Number, Value))
	{
		Errors.Report("'%s' is out of range", Shown.c_str());
		return false;
	}
	if (bSingle)
	{
		// Read as a float directly: rounding through a double could land on another float.
		const std::string_view Unsigned = Number.front() == '+' || Number.front() == '-' ? Number.substr(1) : Number;
		// std::from_chars does not accept a leading '+', so the sign is cut off above and put back
		// when Value is set.
		float Single = 0.0f;
		const std::from_chars_result Result = std::from_chars(Unsigned.data(), Unsigned.data() + Unsigned.size(), Single);
		if (Result.ec == std::errc::result_out_of_range)
		{
			// from_chars reports too large and too small with the same code, and the double read
			// earlier tells them apart: 1e39 is at least 1 and is refused, 1e-50 is below 1 and
			// becomes zero.
			if (std::fabs(Value) >= 1.0)
			{
				Errors.Report("'%s' is out of range", Shown.c_str());
				return false;
			}
			Single = 0.0f;
		}
		// The minus is applied after the conversion, which also keeps the sign of "-0".
		Value = Number.front() == '-' ? -double(Single) : double(Single);
	}
	Cursor.Cur += Length;
	Out = Value;
	return true;
}

// ---------------------------------------------------------------------------
// FProperty

bool FProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	(void)PortFlags;
	// Two null addresses count as equal; null and a value do not.
	if (!A || !B)
	{
		return A == B;
	}
	// Types with no equality operation of their own are compared by their exported text, which
	// costs two exports.
	if (Ops->Equal)
	{
		return Ops->Equal(A, B);
	}
	return ExportTextValue(A) == ExportTextValue(B);
}

// Writes straight into the target, so a failure part way through a structure or list can leave it
// half changed; ImportTextValue is the one that keeps the old value. The result points into Buffer
// just after the value, or is null on failure. Text after the value is not an error here.
const TCHAR* FProperty::ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	if (!Buffer || !PropertyPtr)
	{
		return nullptr;
	}
	FTextCursor Cursor{Buffer, Buffer + std::strlen(Buffer)};
	FImportErrors Errors{ErrorText, GetName()};
	Cursor.SkipSpaces();
	if (!ImportValue(Cursor, PropertyPtr, OwnerObject, PortFlags, Errors))
	{
		return nullptr;
	}
	return Cursor.Cur;
}

const TCHAR* FProperty::ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	return Container ? ImportText_Direct(Buffer, ContainerPtrToValuePtr<void>(Container), OwnerObject, PortFlags, ErrorText) : nullptr;
}

bool FProperty::ExportText_InContainer(int32 Index, FString& ValueStr, const void* Container, const void* DefaultContainer, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Index chooses an element of a fixed-size array member, so it must lie below ArrayDim; a
	// plain member has index 0.
	if (!Container || Index < 0 || Index >= ArrayDim)
	{
		return false;
	}
	ExportTextItem_Direct(ValueStr, ContainerPtrToValuePtr<void>(Container, Index),
		DefaultContainer ? ContainerPtrToValuePtr<void>(DefaultContainer, Index) : nullptr, Parent, PortFlags, ExportRootScope);
	return true;
}

// Unlike ImportText_Direct, this requires the text to hold the value and nothing but blanks around
// it, and it changes the target only when the whole import has succeeded.
bool FProperty::ImportTextValue(std::string_view Text, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	if (!PropertyPtr)
	{
		return false;
	}
	const FString Buffer(Text); // null-terminated for the structures' own importers
	FTextCursor Cursor{Buffer.c_str(), Buffer.c_str() + Buffer.size()};
	FImportErrors Errors{ErrorText, GetName()};
	// Import into a copy, so that a failure leaves the value as it was.
	FScratch Scratch(this);
	// The scratch starts from the current value because structure text may name just some members.
	// Importing "(X=1)" over X=5, Y=7 has to give X=1, Y=7.
	CopyCompleteValue(Scratch.Memory, PropertyPtr);
	Cursor.SkipSpaces();
	if (!ImportValue(Cursor, Scratch.Memory, OwnerObject, PortFlags, Errors))
	{
		return false;
	}
	Cursor.SkipSpaces();
	// This is where leftovers are caught: for an integer property "12abc" reads as 12, and "abc"
	// then makes the import fail.
	if (!Cursor.AtEnd())
	{
		Errors.Report("unexpected text after the value: '%s'", Preview(Cursor).c_str());
		return false;
	}
	// The one write to the target, made after the last check that can fail.
	CopyCompleteValue(PropertyPtr, Scratch.Memory);
	return true;
}

// A null address gives an empty string. No default value is passed on, so the text describes the
// value by itself.
FString FProperty::ExportTextValue(const void* PropertyPtr, int32 PortFlags) const
{
	FString Out;
	if (PropertyPtr)
	{
		ExportTextItem_Direct(Out, PropertyPtr, nullptr, nullptr, PortFlags);
	}
	return Out;
}

// ---------------------------------------------------------------------------

void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += *static_cast<const bool*>(PropertyValue) ? "True" : "False";
}

bool FBoolProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	FString Word;
	// Quotes are accepted around the word, as they are for enumerators.
	if (Cursor.Peek() == '"')
	{
		if (!ReadQuoted(Cursor, Word, Errors))
		{
			return false;
		}
	}
	else
	{
		Word = ReadIdentifier(Cursor);
	}
	(void)PortFlags;
	// Case is ignored. "1" and "0" work because ReadIdentifier also takes digits; any other
	// number, such as 2, matches neither list and is refused.
	static const char* const TrueWords[] = {"True", "Yes", "On", "1"};
	static const char* const FalseWords[] = {"False", "No", "Off", "0"};
	for (const char* W : TrueWords)
	{
		if (StringUtils::EqualsIgnoreCase(Word, W))
		{
			*static_cast<bool*>(Value) = true;
			return true;
		}
	}
	for (const char* W : FalseWords)
	{
		if (StringUtils::EqualsIgnoreCase(Word, W))
		{
			*static_cast<bool*>(Value) = false;
			return true;
		}
	}
	// When no word could be read, the message shows the text at the cursor instead. The temporary
	// preview lives until the call has ended, so its c_str() is still valid there.
	Errors.Report("'%s' is not True or False", Word.empty() ? Preview(Cursor).c_str() : Word.c_str());
	return false;
}

// Enumerations ---------------------------------------------------------------

static void ExportEnumValue(FString& ValueStr, const UEnum* Enum, int64 Value)
{
	// A value with no enumerator is written as a number instead of being lost; ImportEnumValue
	// takes a number back if IsValidEnumValue accepts it.
	const int32 Index = Enum ? Enum->GetIndexByValue(Value) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		ValueStr += std::to_string(Value);
	}
	else
	{
		ValueStr += Enum->GetNameStringByIndex(Index);
	}
}

// Tries the word as an enumerator name first and as a number second. Out is set only on success.
// With no Enum neither way can match, so the import fails with a message.
static bool ImportEnumValue(FTextCursor& Cursor, const UEnum* Enum, int64& Out, FImportErrors& Errors)
{
	FString Word;
	if (Cursor.Peek() == '"')
	{
		if (!ReadQuoted(Cursor, Word, Errors))
		{
			return false;
		}
	}
	else
	{
		Word = ReadIdentifier(Cursor, true);
	}
	if (Word.empty())
	{
		Errors.Report("expected a name of %s at '%s'", Enum ? Enum->GetName().c_str() : "an enumeration", Preview(Cursor).c_str());
		return false;
	}
	const int32 Index = Enum ? Enum->GetIndexByNameString(Word) : INDEX_NONE;
	if (Index != INDEX_NONE)
	{
		Out = Enum->GetValueByIndex(Index);
		return true;
	}
	// A plain number is accepted when it is one of the values.
	int64 Number = 0;
	// The cast to uint8 is needed because isdigit is undefined for negative char values. A word
	// that starts with a sign is not tried as a number.
	bool bIsNumber = std::isdigit(uint8(Word[0])) != 0;
	if (bIsNumber)
	{
		// Failing to parse the number is not yet the final answer, so its message goes to a device
		// that is thrown away and the user sees just the one reported below.
		FRecordingOutputDevice Discard;
		FImportErrors Quiet{&Discard, FString()};
		FTextCursor NumberCursor{Word.c_str(), Word.c_str() + Word.size()};
		// AtEnd makes sure the word is a number throughout: "3rd" stops after the 3 and is
		// refused.
		bIsNumber = ImportSigned(NumberCursor, std::numeric_limits<int64>::min(), std::numeric_limits<int64>::max(), Number, Quiet) && NumberCursor.AtEnd();
	}
	if (bIsNumber && Enum && Enum->IsValidEnumValue(Number))
	{
		Out = Number;
		return true;
	}
	Errors.Report("'%s' is not a value of %s", Word.c_str(), Enum ? Enum->GetName().c_str() : "the enumeration");
	return false;
}

FString FByteProperty::GetCPPType(FString*, uint32) const
{
	return Enum ? "TEnumAsByte<" + Enum->GetName() + ">" : "uint8";
}

void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// With an Enum the byte is written as an enumerator name; without one it is handled as a plain
	// uint8 number. ImportValue makes the same split, so the two stay in step.
	if (Enum)
	{
		ExportEnumValue(ValueStr, Enum, *static_cast<const uint8*>(PropertyValue));
		return;
	}
	TProperty_Numeric<uint8>::ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

bool FByteProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors) const
{
	if (!Enum)
	{
		return TProperty_Numeric<uint8>::ImportValue(Cursor, Value, Owner, PortFlags, Errors);
	}
	int64 V = 0;
	if (!ImportEnumValue(Cursor, Enum, V, Errors))
	{
		return false;
	}
	*static_cast<uint8*>(Value) = uint8(V);
	return true;
}

// Takes ownership of InUnderlying, the numeric property through which the enum's storage is read
// and written at its real width.
FEnumProperty::FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps* InOps, UEnum* InEnum, std::unique_ptr<FNumericProperty> InUnderlying)
	: FProperty(InName, InOffset, InFlags, InOps), Enum(InEnum), UnderlyingProp(std::move(InUnderlying))
{
}


void FEnumProperty::SetOwnerStruct(UStruct* InOwner)
{
	FProperty::SetOwnerStruct(InOwner);
	if (UnderlyingProp)
	{
		// UnderlyingProp belongs to this property, so the owner has to be handed on to it here.
		UnderlyingProp->SetOwnerStruct(InOwner);
	}
}

FString FEnumProperty::GetCPPType(FString*, uint32) const { return Enum ? Enum->GetName() : FString("enum"); }

void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ExportEnumValue(ValueStr, Enum, UnderlyingProp->GetSignedIntPropertyValue(PropertyValue));
}

bool FEnumProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32, FImportErrors& Errors) const
{
	int64 V = 0;
	if (!ImportEnumValue(Cursor, Enum, V, Errors))
	{
		return false;
	}
	// The underlying property stores the int64 in the enum's own integer type, so neighbouring
	// memory is not touched.
	UnderlyingProp->SetIntPropertyValue(Value, V);
	return true;
}

// Strings, names, texts --------------------------------------------------------

void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	AppendString(ValueStr, *static_cast<const FString*>(PropertyValue), PortFlags);
}

bool FStrProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	// Reads into the target itself. A string with no closing quote leaves the part already read in
	// it, unless the caller imports into a scratch as ImportTextValue does.
	return ReadStringValue(Cursor, PortFlags, *static_cast<FString*>(Value), Errors);
}

void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	AppendString(ValueStr, static_cast<const FName*>(PropertyValue)->ToString(), PortFlags);
}

bool FNameProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	// Read as a string first, so a name is made only from a complete text and the target stays as
	// it was on failure.
	FString Text;
	if (!ReadStringValue(Cursor, PortFlags, Text, Errors))
	{
		return false;
	}
	*static_cast<FName*>(Value) = FName(Text);
	return true;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	const FText& TA = *static_cast<const FText*>(A);
	const FText& TB = *static_cast<const FText*>(B);
	// Texts that IdenticalTo does not match still count as equal when they export alike, that is,
	// with the same namespace, key and source, or the same invariant string. The exports run only
	// if the first test fails.
	return TA.IdenticalTo(TB) || ExportTextValue(A) == ExportTextValue(B);
}

void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const FText& Text = *static_cast<const FText*>(PropertyValue);
	const std::optional<FString> Namespace = FTextInspector::GetNamespace(Text);
	const std::optional<FString> Key = FTextInspector::GetKey(Text);
	// A text with both a namespace and a key keeps them through NSLOCTEXT, together with its
	// source string rather than the string shown now, so that it is still localizable after a
	// round trip.
	if (Namespace && Key)
	{
		ValueStr += "NSLOCTEXT(";
		AppendQuoted(ValueStr, *Namespace);
		ValueStr += ", ";
		AppendQuoted(ValueStr, *Key);
		ValueStr += ", ";
		AppendQuoted(ValueStr, FTextInspector::GetSourceString(Text));
		ValueStr += ")";
	}
	else if (Text.IsEmpty())
	{
		// Written as quotes even when undelimited, so the value stays visible in the output;
		// import reads it back as an empty string.
		ValueStr += "\"\"";
	}
	else
	{
		ValueStr += "INVTEXT(";
		// With no namespace and key to keep, the shown string is what gets written, and it comes
		// back as culture-invariant text.
		AppendQuoted(ValueStr, Text.ToString());
		ValueStr += ")";
	}
}

bool FTextProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	FText& Out = *static_cast<FText*>(Value);
	// Kept because the first word may turn out to be ordinary text rather than a macro name.
	const char* Start = Cursor.Cur;
	const FString Macro = ReadIdentifier(Cursor);
	Cursor.SkipSpaces();
	if (Macro == "LOCTABLE" && Cursor.Peek() == '(')
	{
		// There are no string tables to look a key up in.
		Errors.Report("LOCTABLE texts (string table entries) are not supported; use NSLOCTEXT, LOCTEXT or INVTEXT");
		return false;
	}
	// The name counts as a macro only when '(' follows, so a plain text such as "INVTEXT is a
	// word" is still read as text.
	if (!Macro.empty() && Cursor.Peek() == '(' && (Macro == "NSLOCTEXT" || Macro == "LOCTEXT" || Macro == "INVTEXT"))
	{
		TArray<FString> Args;
		const bool bOk = ReadList(Cursor, Errors, [&] {
			FString Arg;
			// Arguments must be quoted strings; a bare word fails here with the message of
			// ReadQuoted.
			if (!ReadQuoted(Cursor, Arg, Errors))
			{
				return false;
			}
			Args.push_back(std::move(Arg));
			return true;
		});
		if (!bOk)
		{
			return false;
		}
		// The number of arguments is checked together with the name. A wrong number matches none
		// of the three cases and reaches the message below them.
		if (Macro == "NSLOCTEXT" && Args.size() == 3)
		{
			Out = FText::AsLocalizable_Advanced(Args[0], Args[1], Args[2]);
			return true;
		}
		if (Macro == "LOCTEXT" && Args.size() == 2)
		{
			Out = FText::AsLocalizable_Advanced("", Args[0], Args[1]);
			return true;
		}
		if (Macro == "INVTEXT" && Args.size() == 1)
		{
			Out = FText::AsCultureInvariant(Args[0]);
			return true;
		}
		Errors.Report("%s takes %s quoted arguments", Macro.c_str(), Macro == "NSLOCTEXT" ? "three" : Macro == "LOCTEXT" ? "two" : "one");
		return false;
	}
	// Goes back over the identifier and blanks read above. Without this "Hello world" would lose
	// its first word.
	Cursor.Cur = Start;
	FString Plain;
	if (!ReadStringValue(Cursor, PortFlags, Plain, Errors))
	{
		return false;
	}
	Out = FText::FromString(Plain);
	return true;
}

// Structures -----------------------------------------------------------------

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope, bool bAllowNativeOverride) const
{
	(void)Defaults;
	// A native exporter that returns false hands over to the member list below.
	if (bAllowNativeOverride && NativeExport && NativeExport(ValueStr, Value, OwnerObject, PortFlags))
	{
		return;
	}
	ValueStr += '(';
	bool bFirst = true;
	for (const FProperty* P : GetPropertiesIncludingSuper())
	{
		// Transient members are left out of the text, so importing it leaves them as they are in
		// the target.
		if (P->HasAnyPropertyFlags(CPF_Transient))
		{
			continue;
		}
		if (!bFirst)
		{
			ValueStr += ',';
		}
		bFirst = false;
		ValueStr += P->GetName();
		ValueStr += '=';
		// PPF_Delimited makes strings inside the structure quoted, giving for example
		// (X=1.0,Label="a,b"). Without it the comma in the label would read as the end of the
		// member. Members are written whether or not they differ from a default.
		P->ExportTextItem_Direct(ValueStr, P->ContainerPtrToValuePtr<void>(Value), nullptr, OwnerObject, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += ')';
}

// Reads through the structure's own importer if there is one, and otherwise, or if that fails on
// text starting with '(', through a list of Name=Value pairs. Pairs may come in any order, and
// members not named keep the value they had.
static bool ImportStructMembers(const UScriptStruct* Struct, FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors,
	bool bAllowNativeImport = true)
{
	if (Struct->NativeImport && bAllowNativeImport)
	{
		const TCHAR* Buffer = Cursor.Cur;
		// The native importer's messages are recorded rather than reported, because the member
		// list may still succeed where it failed.
		FRecordingOutputDevice NativeErrors;
		// The importer moves Buffer itself; the new position is accepted only if it lies between
		// the cursor and the end of the text.
		if (Struct->NativeImport(Buffer, Value, PortFlags, Owner, &NativeErrors) && Buffer >= Cursor.Cur && Buffer <= Cursor.End)
		{
			Cursor.Cur = Buffer;
			return true;
		}
		// Text that does not start with '(' cannot be a member list, so the native importer's
		// first message, or a general one, becomes the error. Otherwise its messages are dropped
		// and reading starts again at the unmoved cursor.
		if (Cursor.Peek() != '(')
		{
			const TArray<FRecordingOutputDevice::FLine> Lines = NativeErrors.GetLines();
			Errors.Report("%s: %s", Struct->GetName().c_str(), Lines.empty() ? "not a valid value" : Lines.front().Text.c_str());
			return false;
		}
	}
	return ReadList(Cursor, Errors, [&] {
		const FString MemberName = ReadIdentifier(Cursor);
		if (MemberName.empty())
		{
			Errors.Report("expected a member name of %s at '%s'", Struct->GetName().c_str(), Preview(Cursor).c_str());
			return false;
		}
		Cursor.SkipSpaces();
		if (!Cursor.Consume('='))
		{
			Errors.Report("expected '=' after %s", MemberName.c_str());
			return false;
		}
		Cursor.SkipSpaces();
		const FProperty* Member = Struct->FindPropertyByName(FName(MemberName));
		if (!Member)
		{
			// An unknown member is a warning, not a failure, so text written for a structure with
			// other members can still be imported. SkipValue moves past the value to the ',' or
			// ')' that ReadList expects.
			Errors.Warn("%s has no member %s; its value is skipped", Struct->GetName().c_str(), MemberName.c_str());
			SkipValue(Cursor);
			return true;
		}
		return Member->ImportValue(Cursor, Member->ContainerPtrToValuePtr<void>(Value), Owner, PortFlags | PPF_Delimited, Errors);
	});
}

// Imports in place and returns the position after the value, or null. As with
// FProperty::ImportText_Direct, a failure may leave some members already changed, and trailing
// text is left to the caller.
const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride) const
{
	if (!Buffer || !Value)
	{
		return nullptr;
	}
	FTextCursor Cursor{Buffer, Buffer + std::strlen(Buffer)};
	FImportErrors Errors{ErrorText, StructName};
	Cursor.SkipSpaces();
	return ImportStructMembers(this, Cursor, Value, OwnerObject, PortFlags, Errors, bAllowNativeOverride) ? Cursor.Cur : nullptr;
}

FString FStructProperty::GetCPPType(FString*, uint32) const { return Struct ? "F" + Struct->GetName() : FString("struct"); }

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (!A || !B)
	{
		return A == B;
	}
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

bool FStructProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors) const
{
	return ImportStructMembers(Struct, Cursor, Value, Owner, PortFlags, Errors);
}

bool FStructProperty::ContainsObjectReference() const { return Struct && !Struct->GetReferenceProperties().empty(); }

void FStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	// Only members that can hold references are visited, so structures without any cost nothing
	// here.
	for (const FProperty* P : Struct->GetReferenceProperties())
	{
		P->CollectReferences(P->ContainerPtrToValuePtr<void>(Value), Collector, Referencer);
	}
}

// Containers -----------------------------------------------------------------

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (!A || !B)
	{
		return A == B;
	}
	FScriptArrayHelper HA(this, A);
	FScriptArrayHelper HB(this, B);
	// Counts are compared first, so the loop can use the same index in both arrays. Order matters
	// here, unlike for maps and sets.
	if (HA.Num() != HB.Num())
	{
		return false;
	}
	for (int32 I = 0; I < HA.Num(); ++I)
	{
		if (!Inner->Identical(HA.GetRawPtr(I), HB.GetRawPtr(I), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += '(';
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		if (I > 0)
		{
			ValueStr += ',';
		}
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += ')';
}

bool FArrayProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors) const
{
	FScriptArrayHelper Helper(this, Value);
	// The text replaces the contents instead of adding to them. After a failure the array holds
	// the elements read so far, including the one that failed.
	Helper.EmptyValues();
	return ReadList(Cursor, Errors, [&] {
		// The element is added first and its address asked for afterwards, since adding may move
		// the array's storage.
		const int32 Index = Helper.AddValue();
		return Inner->ImportValue(Cursor, Helper.GetRawPtr(Index), Owner, PortFlags | PPF_Delimited, Errors);
	});
}

void FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		// References are handled where they lie, so one that the collector clears leaves its
		// element in place and the indices of the others do not shift.
		Inner->CollectReferences(Helper.GetRawPtr(I), Collector, Referencer);
	}
}

namespace
{
/** Map entries as text, sorted by key text so that exports are stable. */
TArray<TPair<FString, FString>> SortedMapText(const FMapProperty* Property, const void* Map, int32 PortFlags)
{
	TArray<TPair<FString, FString>> Entries;
	FScriptMapHelper(Property, Map).ForEachPair([&](const void* Key, void* Value) {
		FString K, V;
		Property->KeyProp->ExportTextItem_Direct(K, Key, nullptr, nullptr, PortFlags | PPF_Delimited);
		Property->ValueProp->ExportTextItem_Direct(V, Value, nullptr, nullptr, PortFlags | PPF_Delimited);
		Entries.emplace_back(std::move(K), std::move(V));
	});
	// The order is that of text, not of value: the integer keys 2 and 10 come out as 10, 2. Equal
	// maps give equal lists whatever order their entries were added in, which
	// FMapProperty::Identical relies on.
	std::sort(Entries.begin(), Entries.end());
	return Entries;
}

// The counterpart of SortedMapText for sets, used for both export and comparison.
TArray<FString> SortedSetText(const FSetProperty* Property, const void* Set, int32 PortFlags)
{
	TArray<FString> Elements;
	FScriptSetHelper(Property, Set).ForEachElement([&](const void* Element) {
		FString E;
		Property->ElementProp->ExportTextItem_Direct(E, Element, nullptr, nullptr, PortFlags | PPF_Delimited);
		Elements.push_back(std::move(E));
	});
	std::sort(Elements.begin(), Elements.end());
	return Elements;
}
} // namespace

bool FMapProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	// Compares sorted text, so the order of entries does not matter. Both maps are exported in
	// full each time, which is costly for large ones.
	return SortedMapText(this, A, PPF_None) == SortedMapText(this, B, PPF_None);
}

void FMapProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	ValueStr += '(';
	bool bFirst = true;
	for (const auto& [K, V] : SortedMapText(this, PropertyValue, PortFlags))
	{
		if (!bFirst)
		{
			ValueStr += ',';
		}
		bFirst = false;
		// Each pair has parentheses of its own, as in (("a",1),("b",2)), so the import can read it
		// as a list within a list.
		ValueStr += '(' + K + ',' + V + ')';
	}
	ValueStr += ')';
}

bool FMapProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors) const
{
	FScriptMapHelper Helper(this, Value);
	Helper.EmptyValues();
	return ReadList(Cursor, Errors, [&] {
		// Key and value are built outside the map and added once the pair has been read, so a pair
		// that fails does not enter it. Both scratches are new for each pair, and nothing carries
		// over from the one before.
		FScratch Key(KeyProp.get());
		FScratch Val(ValueProp.get());
		bool bKeyDone = false;
		const bool bOk = ReadList(Cursor, Errors, [&] {
			// One reader serves both parts of the pair: the first item goes to the key, and
			// bKeyDone sends what follows to the value.
			if (bKeyDone)
			{
				return ValueProp->ImportValue(Cursor, Val.Memory, Owner, PortFlags | PPF_Delimited, Errors);
			}
			bKeyDone = true;
			return KeyProp->ImportValue(Cursor, Key.Memory, Owner, PortFlags | PPF_Delimited, Errors);
		});
		if (!bOk)
		{
			return false;
		}
		Helper.AddPair(Key.Memory, Val.Memory);
		return true;
	});
}

// Values are handled in place, but keys are not: a key changed inside the map would no longer
// match the place it is stored under. Each key is therefore shown to the collector as a copy, and
// a change to the copy marks the entry for removal.
void FMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptMapHelper Helper(this, Value);
	const bool bKeys = KeyProp->ContainsObjectReference();
	const bool bValues = ValueProp->ContainsObjectReference();
	// Held by pointer because FScratch cannot be copied or moved.
	TArray<std::unique_ptr<FScratch>> DeadKeys;
	Helper.ForEachPair([&](const void* Key, void* Val) {
		if (bValues)
		{
			ValueProp->CollectReferences(Val, Collector, Referencer);
		}
		if (bKeys)
		{
			auto Copy = std::make_unique<FScratch>(KeyProp.get());
			KeyProp->CopyCompleteValue(Copy->Memory, Key);
			KeyProp->CollectReferences(Copy->Memory, Collector, Referencer);
			// A difference means that the collector replaced a reference in the copy.
			if (!KeyProp->Identical(Copy->Memory, Key))
			{
				// The key named an object that is going: the entry goes with it.
				KeyProp->CopyCompleteValue(Copy->Memory, Key);
				// By now the copy holds the original key again, which RemovePair needs in order to
				// find the entry.
				DeadKeys.push_back(std::move(Copy));
			}
		}
	});
	// Entries are removed after the walk, so the map does not change while ForEachPair is going
	// through it.
	for (const auto& Key : DeadKeys)
	{
		Helper.RemovePair(Key->Memory);
	}
}

bool FSetProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	// Compared like maps, by sorted text, so the order of elements has no effect.
	return SortedSetText(this, A, PPF_None) == SortedSetText(this, B, PPF_None);
}

void FSetProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	ValueStr += '(';
	bool bFirst = true;
	for (const FString& E : SortedSetText(this, PropertyValue, PortFlags))
	{
		if (!bFirst)
		{
			ValueStr += ',';
		}
		bFirst = false;
		ValueStr += E;
	}
	ValueStr += ')';
}

bool FSetProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, FImportErrors& Errors) const
{
	FScriptSetHelper Helper(this, Value);
	Helper.EmptyElements();
	return ReadList(Cursor, Errors, [&] {
		// Each element is completed in a scratch before it is added, because a set files an
		// element by its value and could not find it again if it were filled in afterwards.
		FScratch Element(ElementProp.get());
		if (!ElementProp->ImportValue(Cursor, Element.Memory, Owner, PortFlags | PPF_Delimited, Errors))
		{
			return false;
		}
		Helper.AddElement(Element.Memory);
		return true;
	});
}

void FSetProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptSetHelper Helper(this, Value);
	TArray<std::unique_ptr<FScratch>> Dead;
	Helper.ForEachElement([&](const void* Element) {
		// Set elements are keys too, so they get the same treatment as map keys: collect on a
		// copy, compare, restore the copy and remove after the walk.
		auto Copy = std::make_unique<FScratch>(ElementProp.get());
		ElementProp->CopyCompleteValue(Copy->Memory, Element);
		ElementProp->CollectReferences(Copy->Memory, Collector, Referencer);
		if (!ElementProp->Identical(Copy->Memory, Element))
		{
			ElementProp->CopyCompleteValue(Copy->Memory, Element);
			Dead.push_back(std::move(Copy));
		}
	});
	for (const auto& E : Dead)
	{
		Helper.RemoveElement(E->Memory);
	}
}

// Object references ----------------------------------------------------------

FString FObjectPropertyBase::GetCPPType(FString*, uint32) const { return (PropertyClass ? "U" + PropertyClass->GetName() : FString("UObject")) + "*"; }

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	// Compares which object is referred to, not what the objects contain.
	return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
}

void FObjectPropertyBase::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const UObject* Object = GetObjectPropertyValue(PropertyValue);
	ValueStr += Object ? Object->GetPathName() : FString("None");
}

bool FObjectPropertyBase::AllowObject(UObject* Object, FImportErrors& Errors) const
{
	// Object must not be null; ImportValue calls this once it has found one. FClassProperty
	// overrides it with a test on the class itself.
	if (PropertyClass && !Object->IsA(PropertyClass))
	{
		Errors.Report("%s is not a %s", Object->GetPathName().c_str(), PropertyClass->GetName().c_str());
		return false;
	}
	return true;
}

bool FObjectPropertyBase::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	FString Path;
	if (!ReadObjectPath(Cursor, PortFlags, Path, Errors))
	{
		return false;
	}
	// An empty path, "None" and "none" clear the reference. Another spelling, such as "NONE", is
	// looked up as an object name.
	if (Path.empty() || Path == "None" || Path == "none")
	{
		SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	UObject* Object = StaticFindObject(nullptr, nullptr, Path);
	// Objects already in memory are tried first. Only a path that starts with '/' is worth
	// loading; a bare name goes straight to the error below.
	if (!Object && !Path.empty() && Path[0] == '/')
	{
		// Loading is asked to be quiet, since a failure is reported once, by the message that
		// follows.
		Object = StaticLoadObject(PropertyClass ? PropertyClass : UObject::StaticClass(), nullptr, Path, nullptr, LOAD_Quiet | LOAD_NoWarn);
	}
	if (!Object)
	{
		Errors.Report("no object '%s'", Path.c_str());
		return false;
	}
	if (!AllowObject(Object, Errors))
	{
		return false;
	}
	// Written last, so a missing or unsuitable object leaves the old reference in place.
	SetObjectPropertyValue(Value, Object);
	return true;
}

void FObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	UObject* Object = Access.Get(Value);
	if (!Object)
	{
		return;
	}
	UObject* Before = Object;
	Collector.HandleObjectReference(Object, Referencer, this);
	// The collector gets the pointer by reference and may change it. The slot is written only when
	// that happened, so an ordinary pass does not touch it.
	if (Object != Before)
	{
		Access.Set(Value, Object);
	}
}

// The base class is told that the referenced object is a UClass, which is also what the loader is
// asked for; MetaClass separately limits which classes are allowed.
FClassProperty::FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps* InOps, UClass* InMetaClass, FObjectAccess InAccess)
	: FObjectProperty(InName, InOffset, InFlags, InOps, UClass::StaticClass(), InAccess), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType(FString*, uint32) const { return "TSubclassOf<U" + GetNameSafe(MetaClass) + ">"; }

bool FClassProperty::AllowObject(UObject* Object, FImportErrors& Errors) const
{
	const UClass* Class = Cast<UClass>(Object);
	// Refuses objects that are not classes, and classes outside MetaClass when one is set.
	if (!Class || (MetaClass && !Class->IsChildOf(MetaClass)))
	{
		Errors.Report("%s is not a class derived from %s", Object->GetPathName().c_str(), GetNameSafe(MetaClass).c_str());
		return false;
	}
	return true;
}

FString FWeakObjectProperty::GetCPPType(FString*, uint32) const { return "TWeakObjectPtr<U" + GetNameSafe(PropertyClass) + ">"; }

// The base gets an empty FObjectAccess because the value is a path, not a pointer. The object
// getter and setter below are built on PathAccess instead.
FSoftObjectProperty::FSoftObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps* InOps, UClass* InClass, FSoftPathAccess InPathAccess)
	: FObjectPropertyBase(InName, InOffset, InFlags, InOps, InClass, FObjectAccess{}), PathAccess(InPathAccess)
{
}

FSoftObjectPath FSoftObjectProperty::GetSoftObjectPath(const void* PropertyValueAddress) const { return PathAccess.Get(PropertyValueAddress); }
void FSoftObjectProperty::SetSoftObjectPath(void* PropertyValueAddress, const FSoftObjectPath& Path) const { PathAccess.Set(PropertyValueAddress, Path); }
UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const { return GetSoftObjectPath(PropertyValueAddress).ResolveObject(); }
void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const { SetSoftObjectPath(PropertyValueAddress, FSoftObjectPath(Value)); }
FString FSoftObjectProperty::GetCPPType(FString*, uint32) const { return "TSoftObjectPtr<U" + GetNameSafe(PropertyClass) + ">"; }

bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	// Compares the stored paths, so neither object has to be resolved.
	return GetSoftObjectPath(A) == GetSoftObjectPath(B);
}

void FSoftObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FSoftObjectPath Path = GetSoftObjectPath(PropertyValue);
	if (Path.IsNull())
	{
		// Both forms are read back as a null path by ImportValue.
		ValueStr += (PortFlags & PPF_Delimited) ? "\"\"" : "None";
	}
	else
	{
		// A path taken through the Class'...' form may hold what ends an
		// unquoted path; such a path is quoted so that it reads back.
		const FString Text = Path.ToString();
		// The list holds the characters at which ReadObjectPath stops or changes its reading, and
		// the two must be kept in step. A path with a blank in it would otherwise be cut there on
		// import.
		const bool bPlain = Text.find_first_of(",()'\" \t\r\n") == FString::npos;
		if ((PortFlags & PPF_Delimited) || !bPlain)
		{
			AppendQuoted(ValueStr, Text);
		}
		else
		{
			ValueStr += Text;
		}
	}
}

// Checks the form of the path and stores it. It neither looks for the object nor loads it, so a
// reference to something that does not exist is accepted, unlike in
// FObjectPropertyBase::ImportValue.
bool FSoftObjectProperty::ImportValue(FTextCursor& Cursor, void* Value, UObject*, int32 PortFlags, FImportErrors& Errors) const
{
	FString Path;
	if (!ReadObjectPath(Cursor, PortFlags, Path, Errors))
	{
		return false;
	}
	if (Path.empty() || Path == "None" || Path == "none")
	{
		SetSoftObjectPath(Value, FSoftObjectPath());
		return true;
	}
	// Reading the first character is valid because an empty path has already returned above.
	if (Path[0] != '/')
	{
		Errors.Report("'%s' is not an object path (\"/Root/Path/Asset.Asset\")", Path.c_str());
		return false;
	}
	// An apostrophe would read as the Class'Path' form again and cut the path.
	if (Path.find('\'') != FString::npos)
	{
		Errors.Report("'%s' holds an apostrophe, which an object path cannot", Path.c_str());
		return false;
	}
	SetSoftObjectPath(Value, FSoftObjectPath(Path));
	return true;
}

// PropertyClass is UClass, since the path leads to a class; MetaClass is kept for the class that
// it should derive from.
FSoftClassProperty::FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FTypeOps* InOps, UClass* InMetaClass, FSoftPathAccess InPathAccess)
	: FSoftObjectProperty(InName, InOffset, InFlags, InOps, UClass::StaticClass(), InPathAccess), MetaClass(InMetaClass)
{
}

FString FSoftClassProperty::GetCPPType(FString*, uint32) const { return "TSoftClassPtr<U" + GetNameSafe(MetaClass) + ">"; }

// Delegates ------------------------------------------------------------------

FString FMulticastDelegateProperty::GetCPPType(FString*, uint32) const { return "F" + GetNameSafe(SignatureFunction); }

bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	// Two delegates are identical when their lists of bindings are equal.
	return static_cast<const FMulticastScriptDelegate*>(A)->GetInvocationList() == static_cast<const FMulticastScriptDelegate*>(B)->GetInvocationList();
}

void FMulticastDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FMulticastScriptDelegate*>(PropertyValue)->ToString();
}

bool FMulticastDelegateProperty::ImportValue(FTextCursor& Cursor, void*, UObject*, int32, FImportErrors& Errors) const
{
	// The value is not touched. Returning false also ends the import of a structure or list around
	// it, because ReadList stops at the first item that fails.
	Errors.Report("event bindings are not imported from text ('%s')", Preview(Cursor).c_str());
	return false;
}

FString FDelegateProperty::GetCPPType(FString*, uint32) const { return "F" + GetNameSafe(SignatureFunction); }

bool FDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	if (!A || !B)
	{
		return A == B;
	}
	return *static_cast<const FScriptDelegate*>(A) == *static_cast<const FScriptDelegate*>(B);
}

void FDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	// The text is for reading by people; ImportValue below refuses to turn it back into a binding.
	ValueStr += static_cast<const FScriptDelegate*>(PropertyValue)->ToString();
}

bool FDelegateProperty::ImportValue(FTextCursor& Cursor, void*, UObject*, int32, FImportErrors& Errors) const
{
	Errors.Report("delegate bindings are not imported from text ('%s')", Preview(Cursor).c_str());
	return false;
}
