/*
 * Answers the Windows-style accessibility queries from one state shared by the whole process. The
 * three getters go through SystemParametersInfo, so they meet the same size check and the same
 * failure switch as code that calls it directly. The setters write to that state, and a reset
 * reads it afresh from the environment. One mutex guards it all, and each entry point takes it for
 * itself.
 */
#include "HAL/PlatformAccessibility.h"

#include "HAL/PlatformMisc.h"
#include "Misc/StringUtils.h"
#include "PlatformTesting.h"

#include <mutex>

namespace
{
struct FAccessibilityState
{
	std::mutex Mutex;
	bool bHighContrast = false;
	bool bAnimation = true;
	bool bScreenReader = false;
	bool bQueriesFail = false;

	FAccessibilityState() { ReadSystem(); }

	// Sets each flag, the failure switch included, so it serves as both first read and full reset.
	// It takes no lock: the constructor needs none, and ResetToSystemDefaults already holds the
	// mutex, which cannot be locked twice.
	void ReadSystem()
	{
		// GNOME and GTK name their high-contrast themes "HighContrast" and
		// "HighContrastInverse"; no other desktop setting is read here.
		std::string Theme = FPlatformMisc::GetEnvironmentVariable("GTK_THEME");
		// The name is folded so that its case does not matter: "HighContrastInverse" holds
		// "highcontrast" after this, while "Adwaita" does not.
		for (char& C : Theme)
		{
			C = StringUtils::FoldAscii(C);
		}
		bHighContrast = Theme.find("highcontrast") != std::string::npos;
		bAnimation = true;
		bScreenReader = false;
		bQueriesFail = false;
	}
};

FAccessibilityState& State()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FAccessibilityState* const Instance = new FAccessibilityState();
	return *Instance;
}
} // namespace

bool FPlatformAccessibility::IsHighContrastOn()
{
	HIGHCONTRASTW HighContrast;
	// The query refuses a structure with another size, so this has to be set first. The flags are
	// read only after success, as they are not initialised here.
	HighContrast.cbSize = sizeof(HIGHCONTRASTW);
	return SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(HIGHCONTRASTW), &HighContrast, 0)
		&& (HighContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool FPlatformAccessibility::IsClientAreaAnimationOn()
{
	BOOL bOn = 1;
	// A failed query counts as animation on, while the other two getters answer false on failure.
	return !SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &bOn, 0) || bOn != 0;
}

bool FPlatformAccessibility::IsScreenReaderRunning()
{
	BOOL bRunning = 0;
	return SystemParametersInfo(SPI_GETSCREENREADER, 0, &bRunning, 0) && bRunning != 0;
}

void FPlatformAccessibility::SetHighContrastOn(bool bOn)
{
	std::lock_guard Lock(State().Mutex);
	State().bHighContrast = bOn;
}

void FPlatformAccessibility::SetClientAreaAnimationOn(bool bOn)
{
	std::lock_guard Lock(State().Mutex);
	State().bAnimation = bOn;
}

void FPlatformAccessibility::SetScreenReaderRunning(bool bRunning)
{
	std::lock_guard Lock(State().Mutex);
	State().bScreenReader = bRunning;
}

void PlatformTesting::SetAccessibilityQueriesFail(bool bFail)
{
	std::lock_guard Lock(State().Mutex);
	State().bQueriesFail = bFail;
}

void FPlatformAccessibility::ResetToSystemDefaults()
{
	std::lock_guard Lock(State().Mutex);
	State().ReadSystem();
}

bool FPlatformAccessibility::SystemParametersInfo(uint32 Action, uint32 /*UiParam*/, void* PvParam, uint32 /*WinIni*/)
{
	FAccessibilityState& S = State();
	// Taken here, so a caller must not hold the mutex already. It stays held until the answer is
	// written, so the flags cannot change halfway.
	std::lock_guard Lock(S.Mutex);
	if (!PvParam || S.bQueriesFail)
	{
		return false;
	}
	switch (Action)
	{
	case SPI_GETHIGHCONTRAST:
	{
		HIGHCONTRASTW* HighContrast = static_cast<HIGHCONTRASTW*>(PvParam);
		// Checked before anything is written, as in the Windows call, where cbSize tells which
		// structure the caller has.
		if (HighContrast->cbSize != sizeof(HIGHCONTRASTW))
		{
			return false;
		}
		// The whole field is replaced; the high-contrast bit is the one flag reported.
		HighContrast->dwFlags = S.bHighContrast ? HCF_HIGHCONTRASTON : 0;
		HighContrast->lpszDefaultScheme = nullptr;
		return true;
	}
	case SPI_GETCLIENTAREAANIMATION:
		*static_cast<BOOL*>(PvParam) = S.bAnimation ? 1 : 0;
		return true;
	case SPI_GETSCREENREADER:
		*static_cast<BOOL*>(PvParam) = S.bScreenReader ? 1 : 0;
		return true;
	// Other actions fail and leave the caller's memory untouched.
	default:
		return false;
	}
}
