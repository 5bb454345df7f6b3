/*
 * Answers questions about the computer and the user's system settings, and provides helpers for
 * finding subclasses and for measuring text by code point. The accessibility and touch questions
 * are asked afresh on each call, whereas the Steam Deck detection runs once and its result is
 * kept. The text helpers share one stepping function, so they agree on where a code point ends,
 * even in text holding encoded surrogates.
 */
#include "NorvaSettingsCorePlatform.h"

#include "NorvaSettingsCorePlatformPrivate.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformFacts.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace
{
TAutoConsoleVariable<int32> CVarSteamDeck(TEXT("norvasettingscore.steamdeck"), -1,
	TEXT("Whether Norva products treat this computer as a Steam Deck, for testing: 1 yes, 0 no, -1 detect (the SteamDeck environment "
		 "variable, the engine's handheld check, the processor's name)."));

/** Bytes and UTF-16 units of the code point that starts at Pos. */
struct FCodePointStep
{
	int32 Bytes = 0;
	int32 Units = 0;
};

/** An encoded surrogate (ED A0..BF 80..BF), as text converted from unpaired UTF-16 holds; 1 high, 2 low, 0 none. */
int32 EncodedSurrogateAt(const FString& Text, int32 Pos)
{
	if (Pos + 2 >= Text.Len() || uint8(Text[Pos]) != 0xED)
	{
		return 0;
	}
	const uint8 Second = uint8(Text[Pos + 1]);
	const uint8 Third = uint8(Text[Pos + 2]);
	if (Second < 0xA0 || Second > 0xBF || Third < 0x80 || Third > 0xBF)
	{
		return 0;
	}
	// Second bytes A0 to AF encode the high half, B0 to BF the low half.
	return Second < 0xB0 ? 1 : 2;
}

FCodePointStep CodePointAt(const FString& Text, int32 Pos)
{
	// A high surrogate directly followed by a low one is one code point, as in UTF-16.
	if (const int32 Surrogate = EncodedSurrogateAt(Text, Pos))
	{
		// ED A0 BD ED B8 80 is such a pair: six bytes, two units, one code point. A half without
		// its partner counts as a code point of its own. The look ahead checks the text's end
		// itself.
		if (Surrogate == 1 && EncodedSurrogateAt(Text, Pos + 3) == 2)
		{
			return {6, 2};
		}
		return {3, 1};
	}
	// Only a four-byte character lies beyond the range of a single UTF-16 unit.
	const int32 Bytes = int32(StringUtils::CodePointLengthAt(Text, size_t(Pos)));
	return {Bytes, Bytes == 4 ? 2 : 1};
}
} // namespace

namespace NorvaSettingsCore
{
namespace Private
{
bool DetectSteamDeck()
{
	// An exact 1 or 0 settles the matter before any hardware check; an unset variable or another
	// value falls through to them.
	const FString Value = FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")).TrimStartAndEnd();
	if (Value == TEXT("1"))
	{
		return true;
	}
	if (Value == TEXT("0"))
	{
		return false;
	}
	if (FPlatformFacts::IsRunningOnHandheld())
	{
		return true;
	}
	const FString Brand = FPlatformFacts::GetCPUBrand();
	return Brand.Contains(TEXT("AMD Custom APU 0405"), ESearchCase::IgnoreCase) || Brand.Contains(TEXT("AMD Custom APU 0932"), ESearchCase::IgnoreCase);
}
} // namespace Private

bool IsSteamDeck()
{
	// Read on every call, so changing the variable takes effect even after the detection has run.
	const int32 Forced = CVarSteamDeck.GetValueOnAnyThread();
	if (Forced == 1)
	{
		return true;
	}
	if (Forced == 0)
	{
		return false;
	}
	// Asked from any thread: the detection runs exactly once and every caller waits for its result.
	static const bool bDetected = Private::DetectSteamDeck();
	return bDetected;
}

bool IsSystemHighContrastOn()
{
	HIGHCONTRASTW HighContrast;
	// Windows requires the size to be filled in before the call. A failed call counts as high
	// contrast off.
	HighContrast.cbSize = sizeof(HIGHCONTRASTW);
	return FPlatformAccessibility::SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(HIGHCONTRASTW), &HighContrast, 0) &&
		(HighContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool IsSystemAnimationOff()
{
	BOOL bAnimation = 1;
	// The system reports whether animation is on, so the answer is inverted. If the call fails,
	// animation is taken to be on.
	return FPlatformAccessibility::SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &bAnimation, 0) && bAnimation == 0;
}

bool IsSystemScreenReaderRunning()
{
	BOOL bScreenReader = 0;
	return FPlatformAccessibility::SystemParametersInfo(SPI_GETSCREENREADER, 0, &bScreenReader, 0) && bScreenReader != 0;
}

bool IsTouchInterfaceShown()
{
	if (!FSlateApplication::IsInitialized())
	{
		return false;
	}
	// Stays false when there is no config or the setting is missing.
	bool bAlwaysShowTouchInterface = false;
	if (GConfig)
	{
		GConfig->GetBool(TEXT("/Script/Engine.InputSettings"), TEXT("bAlwaysShowTouchInterface"), bAlwaysShowTouchInterface, GInputIni);
	}
	return bAlwaysShowTouchInterface || FSlateApplication::Get().IsFakingTouchEvents();
}

FSimpleMulticastDelegate& OnPlatformChanged()
{
	// Never destroyed: subsystems torn down while the program's statics go may still unsubscribe.
	static FSimpleMulticastDelegate* const Event = new FSimpleMulticastDelegate();
	return *Event;
}

bool HasConcreteSubclass(const UClass* Class)
{
	if (!Class)
	{
		return false;
	}
	TArray<UClass*> Derived;
	// The last argument includes indirect subclasses. Class itself is not among the results, so a
	// concrete class without subclasses gives false.
	GetDerivedClasses(Class, Derived, true);
	for (const UClass* Candidate : Derived)
	{
		if (!Candidate || Candidate->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists))
		{
			continue;
		}
		// A Blueprint's skeleton and reinstancing classes exist only while it compiles.
		const FString Name = Candidate->GetName();
		if (Name.StartsWith(TEXT("SKEL_"), ESearchCase::IgnoreCase) || Name.StartsWith(TEXT("REINST_"), ESearchCase::IgnoreCase))
		{
			continue;
		}
		return true;
	}
	return false;
}

int32 CountCodePoints(const FString& Text)
{
	int32 Count = 0;
	for (int32 Pos = 0; Pos < Text.Len(); Pos += CodePointAt(Text, Pos).Bytes)
	{
		++Count;
	}
	return Count;
}

// Cuts only between code points. A Count beyond the end returns the whole text, and zero or less
// returns an empty one.
FString LeftCodePoints(const FString& Text, int32 Count)
{
	int32 Pos = 0;
	for (int32 Index = 0; Index < Count && Pos < Text.Len(); ++Index)
	{
		Pos += CodePointAt(Text, Pos).Bytes;
	}
	return Text.Left(Pos);
}

// The result is in UTF-16 units, not bytes: 2 if the text ends in a four-byte character, 0 if it
// is empty. The walk starts at the front so that surrogate pairs are joined as in the other
// helpers.
int32 GetLastCodePointLength(const FString& Text)
{
	int32 Units = 0;
	for (int32 Pos = 0; Pos < Text.Len();)
	{
		const FCodePointStep Step = CodePointAt(Text, Pos);
		Units = Step.Units;
		Pos += Step.Bytes;
	}
	return Units;
}
} // namespace NorvaSettingsCore
