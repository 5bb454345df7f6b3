#pragma once
// The operating system's accessibility preferences, as SystemParametersInfo
// reports them. Defaults come from the desktop environment where it says
// (GTK_THEME naming a high-contrast theme); tests set them here.

#include "CoreMinimal.h"
#include "Windows/WindowsPlatformTypes.h"

struct FPlatformAccessibility
{
	static bool IsHighContrastOn();
	static bool IsClientAreaAnimationOn();
	static bool IsScreenReaderRunning();

	static void SetHighContrastOn(bool bOn);
	static void SetClientAreaAnimationOn(bool bOn);
	static void SetScreenReaderRunning(bool bRunning);
	/** Back to what the desktop environment reports. */
	static void ResetToSystemDefaults();

	/**
	 * As SystemParametersInfoW for the three queries: SPI_GETHIGHCONTRAST
	 * (PvParam a HIGHCONTRASTW whose cbSize is 16; dwFlags receives
	 * HCF_HIGHCONTRASTON), SPI_GETCLIENTAREAANIMATION and SPI_GETSCREENREADER
	 * (PvParam a BOOL). False for any other action, a null or badly sized
	 * parameter, or when queries fail.
	 */
	static bool SystemParametersInfo(uint32 Action, uint32 UiParam, void* PvParam, uint32 WinIni);
};
