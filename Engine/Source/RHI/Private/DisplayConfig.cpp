// The machine's displays as a project's engine configuration describes them,
// for runs without a test to set them (the demo): section "Displays", one
// "+Display=(...)" line per monitor, for example
//   +Display=(Name="DELL U2720Q",FriendlyName="Desk",X=0,Y=0,Width=3840,Height=2160,WorkAreaHeight=2100,Primary=True,Modes="3840x2160@60 1920x1080@60")
// Keys left out keep FSimulatedDisplay's defaults; Modes are "WxH@Hz" separated by blanks.

#include "RHI.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "RHIFacts.h"

namespace
{
/** Key=Value pairs of a configuration structure text; commas inside quotes stay in the value. */
TMap<FString, FString> ParseStructFields(std::string_view Text)
{
	TMap<FString, FString> Fields;
	std::string_view Inner = StringUtils::TrimView(Text);
	// Each bracket is optional and removed on its own, so text without them parses the same way.
	if (!Inner.empty() && Inner.front() == '(')
	{
		Inner.remove_prefix(1);
	}
	if (!Inner.empty() && Inner.back() == ')')
	{
		Inner.remove_suffix(1);
	}
	FString Key;
	FString Value;
	bool bInValue = false;
	bool bQuoted = false;
	// Stores the pair gathered so far and clears the state for the next one. Keys are trimmed and
	// lower-cased, which is why lookups below use lower-case names. A pair with an empty key is
	// dropped, so a trailing comma adds nothing. Unquoted values are trimmed, while quoted ones
	// keep their blanks.
	auto Finish = [&]() {
		if (!StringUtils::TrimStartAndEnd(Key).empty())
		{
			Fields.Add(FString(StringUtils::ToLower(StringUtils::TrimStartAndEnd(Key))), bQuoted ? Value : FString(StringUtils::TrimStartAndEnd(Value)));
		}
		Key.clear();
		Value.clear();
		bInValue = false;
		bQuoted = false;
	};
	bool bInQuotes = false;
	for (const char Character : Inner)
	{
		if (Character == '"')
		{
			// Quote marks switch the mode and are not stored; between them commas and equals signs
			// are ordinary characters.
			bInQuotes = !bInQuotes;
			bQuoted = true;
		}
		else if (Character == ',' && !bInQuotes)
		{
			Finish();
		}
		else if (Character == '=' && !bInValue && !bInQuotes)
		{
			// Only the first equals sign outside quotes splits the pair; a later one falls to the
			// branch below and stays in the value.
			bInValue = true;
		}
		else
		{
			(bInValue ? Value : Key).push_back(Character);
		}
	}
	// No comma follows the last pair, so it has to be stored here.
	Finish();
	return Fields;
}

int32 IntField(const TMap<FString, FString>& Fields, const char* Key, int32 Default)
{
	const FString* Found = Fields.Find(Key);
	int64 Value = 0;
	// A missing key and text that is not an integer both give the default.
	return Found && StringUtils::ParseInteger(*Found, Value) ? int32(Value) : Default;
}

bool BoolField(const TMap<FString, FString>& Fields, const char* Key)
{
	const FString* Found = Fields.Find(Key);
	// Any other text, like a missing key, counts as false.
	return Found && (StringUtils::EqualsIgnoreCase(*Found, "True") || *Found == "1");
}

FScreenResolutionArray ParseModes(const FString& Text)
{
	FScreenResolutionArray Modes;
	TArray<FString> Words;
	Text.ParseIntoArray(Words, " ");
	for (const FString& Word : Words)
	{
		uint32 Width = 0;
		uint32 Height = 0;
		uint32 Rate = 60;
		// Two numbers are enough: "1280x720" keeps the rate of 60 set above, "1920x1080@144"
		// replaces it, and "1920" alone is dropped, as is a zero width or height.
		if (std::sscanf(Word.c_str(), "%ux%u@%u", &Width, &Height, &Rate) >= 2 && Width > 0 && Height > 0)
		{
			Modes.push_back({Width, Height, Rate});
		}
	}
	return Modes;
}
} // namespace

void RHIInit()
{
	TArray<FString> Lines;
	// Without display lines the built-in defaults must stay, so SetDisplays is not called with an
	// empty list.
	if (!GConfig || GEngineIni.empty() || GConfig->GetArray("Displays", "Display", Lines, GEngineIni) == 0)
	{
		return;
	}
	TArray<FSimulatedDisplay> Displays;
	for (const FString& Line : Lines)
	{
		const TMap<FString, FString> Fields = ParseStructFields(Line);
		FSimulatedDisplay& Display = Displays.emplace_back();
		// A field is written only when its key is present, which leaves the struct's own default
		// otherwise.
		if (const FString* Name = Fields.Find("name"))
		{
			Display.Name = *Name;
		}
		if (const FString* Friendly = Fields.Find("friendlyname"))
		{
			Display.FriendlyName = *Friendly;
		}
		if (const FString* Id = Fields.Find("id"))
		{
			Display.ID = *Id;
		}
		const int32 X = IntField(Fields, "x", 0);
		const int32 Y = IntField(Fields, "y", 0);
		const int32 Width = IntField(Fields, "width", 1920);
		const int32 Height = IntField(Fields, "height", 1080);
		// The line gives an origin and a size, the rectangle wants corners: X=1920 with Width=1280
		// spans 1920 to 3200.
		Display.DesktopRect = FIntRect(X, Y, X + Width, Y + Height);
		// One of the two keys is enough, and the other falls back to the desktop size. Width=3840,
		// Height=2160 and WorkAreaHeight=2100 at the origin give a work area of 3840 by 2100,
		// leaving 60 rows at the bottom.
		if (Fields.Contains("workareawidth") || Fields.Contains("workareaheight"))
		{
			Display.WorkArea = FIntRect(X, Y, X + IntField(Fields, "workareawidth", Width), Y + IntField(Fields, "workareaheight", Height));
		}
		Display.bIsPrimary = BoolField(Fields, "primary");
		Display.bHDRSupported = BoolField(Fields, "hdr");
		Display.MaxLuminance = float(IntField(Fields, "maxluminance", 0));
		Display.DPI = IntField(Fields, "dpi", 96);
		if (const FString* Modes = Fields.Find("modes"))
		{
			Display.FullscreenModes = ParseModes(*Modes);
		}
	}
	// Handed over in one call, because SetDisplays replaces the whole set and must see every
	// display to choose the primary one.
	FRHIFacts::SetDisplays(Displays);
}
