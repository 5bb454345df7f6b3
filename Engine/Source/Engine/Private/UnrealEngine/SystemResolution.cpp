/*
 * Changes the game's resolution by way of the r.SetRes console variable. RequestResolutionChange
 * only records the request and writes it there as text; ApplyPendingResolutionChange later parses
 * that text, compares it with GSystemResolution and, on a difference or a forced refresh, updates
 * the window, the viewport and the listeners. A value typed at the console thus takes the same
 * path as one requested in code. The recorded requests serve the EngineTesting functions and don't
 * influence what is applied.
 */
#include "Misc/CoreDelegates.h"
#include "UnrealEngine.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "EngineLogs.h"
#include "EngineTesting.h"
#include "HAL/IConsoleManager.h"
#include "GameWindowFacts.h"
#include "Misc/StringUtils.h"

// The resolution last applied; a request leaves it alone until ApplyPendingResolutionChange
// accepts it.
FSystemResolution GSystemResolution;

namespace
{
struct FRequests
{
	int32 Count = 0;
	EngineTesting::FResolutionRequest Last;
};

FRequests& Requests()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FRequests* const Instance = new FRequests();
	return *Instance;
}

// Must agree with the suffixes ParseSetRes reads. Windowed is written as "w" because a missing
// suffix would mean keeping the current mode.
const char* WindowModeSuffix(EWindowMode::Type Mode)
{
	switch (Mode)
	{
	case EWindowMode::Fullscreen: return "f";
	case EWindowMode::WindowedFullscreen: return "wf";
	default: return "w";
	}
}

/** Decimal digits from Pos (at most five); advances Pos. False when there are none or too many. */
bool ReadDimension(std::string_view Text, size_t& Pos, int32& Out)
{
	const size_t Start = Pos;
	int32 Value = 0;
	while (Pos < Text.size() && StringUtils::IsAsciiDigit(Text[Pos]) && Pos - Start < 5)
	{
		Value = Value * 10 + (Text[Pos] - '0');
		++Pos;
	}
	// A digit still waiting after five were read means the number is too long, so "123456x720" is
	// refused instead of being read as 12345. The limit also keeps Value far below int32 overflow.
	if (Pos == Start || (Pos < Text.size() && StringUtils::IsAsciiDigit(Text[Pos])))
	{
		return false;
	}
	Out = Value;
	return true;
}

/** "1280x720", "1280x720w", "1280x720wf", "1280x720f"; no suffix keeps the current mode. */
bool ParseSetRes(std::string_view Text, FSystemResolution::FRequest& Out)
{
	size_t Pos = 0;
	int32 Width = 0;
	int32 Height = 0;
	if (!ReadDimension(Text, Pos, Width) || Pos >= Text.size() || (Text[Pos] != 'x' && Text[Pos] != 'X'))
	{
		return false;
	}
	++Pos;
	if (!ReadDimension(Text, Pos, Height) || Width < 1 || Height < 1)
	{
		return false;
	}
	// All the remaining text must be a known suffix. In "1280x720wf" the x is at position 4 and
	// the height ends at 8, leaving "wf"; a trailing space or other text fails.
	const std::string_view Suffix = Text.substr(Pos);
	EWindowMode::Type Mode = GSystemResolution.WindowMode;
	if (StringUtils::EqualsIgnoreCase(Suffix, "f"))
	{
		Mode = EWindowMode::Fullscreen;
	}
	else if (StringUtils::EqualsIgnoreCase(Suffix, "wf"))
	{
		Mode = EWindowMode::WindowedFullscreen;
	}
	else if (StringUtils::EqualsIgnoreCase(Suffix, "w"))
	{
		Mode = EWindowMode::Windowed;
	}
	else if (!Suffix.empty())
	{
		return false;
	}
	// Written only on success, so a refused value leaves the caller's request untouched.
	Out = FSystemResolution::FRequest{Width, Height, Mode};
	return true;
}
} // namespace

// The sizes are not checked here. A zero or negative one is still counted and written, then
// refused by ParseSetRes, which leaves the resolution unchanged.
void FSystemResolution::RequestResolutionChange(int32 InResX, int32 InResY, EWindowMode::Type InWindowMode)
{
	FRequests& State = Requests();
	++State.Count;
	State.Last = EngineTesting::FResolutionRequest{InResX, InResY, InWindowMode};

	char Value[64];
	std::snprintf(Value, sizeof(Value), "%dx%d%s", InResX, InResY, WindowModeSuffix(InWindowMode));
	if (IConsoleVariable* SetRes = IConsoleManager::Get().FindConsoleVariable(TEXT("r.SetRes")))
	{
		SetRes->Set(Value, ECVF_SetByConsole);
	}
}

void FSystemResolution::ForceRefresh() { bForceRefresh = true; }

int32 EngineTesting::GetResolutionRequestCount() { return Requests().Count; }
EngineTesting::FResolutionRequest EngineTesting::GetLastResolutionRequest() { return Requests().Last; }
// Forgets the recorded requests only; the console variable keeps its value.
void EngineTesting::ResetResolutionRequests() { Requests() = FRequests(); }

// Returns true only when a resolution was applied. The console variable keeps its text afterwards,
// so the comparison with GSystemResolution is what stops the same value from being applied again
// on each call.
bool FSystemResolution::ApplyPendingResolutionChange()
{
	const IConsoleVariable* SetRes = IConsoleManager::Get().FindConsoleVariable(TEXT("r.SetRes"));
	const FString Text = SetRes ? SetRes->GetString() : FString();
	if (Text.empty())
	{
		return false;
	}
	FRequest Wanted;
	if (!ParseSetRes(Text, Wanted))
	{
		// Reported once per bad value: the frame asks every time.
		static FString LastBadValue;
		if (LastBadValue != Text)
		{
			LastBadValue = Text;
			UE_LOG(LogEngine, Warning, "r.SetRes \"%s\" is not WIDTHxHEIGHT with f, wf or w; the resolution stays.", Text.c_str());
		}
		return false;
	}
	if (!GSystemResolution.bForceRefresh && Wanted.ResX == GSystemResolution.ResX && Wanted.ResY == GSystemResolution.ResY
		&& Wanted.WindowMode == GSystemResolution.WindowMode)
	{
		return false;
	}
	// Stored before the window, viewport and listeners are told, so code they call already reads
	// the new resolution.
	GSystemResolution.ResX = Wanted.ResX;
	GSystemResolution.ResY = Wanted.ResY;
	GSystemResolution.WindowMode = Wanted.WindowMode;
	// A forced refresh counts for one application; a value that fails to parse returns earlier and
	// leaves it waiting.
	GSystemResolution.bForceRefresh = false;

	// The game window and its viewport take the new size; the window stays where it is.
	if (FGameWindowFacts::HasWindow())
	{
		FGameWindowFacts::Set(FGameWindowFacts::GetPositionInScreen(), FVector2D(Wanted.ResX, Wanted.ResY));
	}
	if (GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport)
	{
		GEngine->GameViewport->Viewport->SetSizeXY(FIntPoint(Wanted.ResX, Wanted.ResY), Wanted.WindowMode);
	}
	FCoreDelegates::OnSystemResolutionChanged.Broadcast(uint32(Wanted.ResX), uint32(Wanted.ResY));
	return true;
}
