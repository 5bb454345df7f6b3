#pragma once
// Facts about the display and its HDR state, and access to the engine's
// scalability levels, shared by the display and accessibility bindings, the
// built-in library and the calibration screens. Everything is read from the
// engine at the moment of the call, except the cache of display luminances
// (refreshed at most every 2 seconds). Game thread only.

#include "CoreMinimal.h"
#include "Scalability.h"

/** What is known about HDR output and the display under the game window. */
struct FNorvaSettingsHDRDisplayInfo
{
	/** The engine allows HDR output on this run. */
	bool bHDRAllowed = false;
	/** The graphics back end supports HDR output. */
	bool bHDRSupported = false;
	/** The game user settings have HDR output switched on. */
	bool bHDREnabled = false;
	/** The back end marks the display under the game window as HDR-capable. */
	bool bDisplayReportsHDR = false;
	/** Peak luminance of the output that overlaps the window most; 0 when unknown. */
	float DisplayPeakNits = 0.0f;
	/** The game window and the display under it could be determined. */
	bool bDisplayKnown = false;
};

namespace NorvaSettings
{
// Display facts ---------------------------------------------------------------------

/** The engine's display gamma (its class default object; the base engine class's without an engine); 2.2 when not above 0. */
float GetDisplayGamma();
/** "ApplicationScale" of "/Script/Engine.UserInterfaceSettings" in the engine configuration; 1 when unavailable or not above 0. */
float GetConfiguredApplicationScale();
/** The engine class default object's subtitles-enabled flag; true without one. */
bool GetDefaultSubtitlesEnabled();
/** The engine object exists. */
bool HasEngine();
/**
 * The widest and the tallest size any monitor offers: each monitor's largest
 * resolution, native size and full-screen modes. A side no monitor reports is
 * 16384, the largest render target the engine's desktop back ends make.
 */
FIntPoint GetLargestDisplayMode();

// HDR ---------------------------------------------------------------------------------

FNorvaSettingsHDRDisplayInfo GetHDRDisplayInfo();
/** HDR output is allowed and supported. */
bool IsHDRSupported();
/** Allowed, supported and switched on, and the display is unknown or reports HDR. */
bool IsHDRInEffect();
/** Allowed, supported and switched on, but the known display does not report HDR. */
bool IsHDROnNonHDRDisplay();
/** The HDR display's peak in whole nits (halves up), when HDR is in effect on a known HDR display that reports one. */
TOptional<int32> GetDisplayMaxNits();
/**
 * The interface luminance in nits: "r.HDR.UI.Luminance" when
 * "r.HDR.UI.Luminance.Mode" is 1, else "r.HDR.PaperWhite", when above 0;
 * else the game user settings' paper white when above 0; else 203.
 */
float GetHDRPaperWhiteNits();
/**
 * A peak-brightness option as whole nits: a whole number 100..10000 as it
 * is; otherwise the HDR display's peak (halves up) when known; otherwise 1000.
 */
int32 ResolvePeakNits(const FString& OptionText);

// Scalability ---------------------------------------------------------------------------

/**
 * The game user settings' quality levels for editing in the current apply
 * batch: the first call of a batch copies the engine's levels in and marks
 * the batch's pending work (value 4), so that the batch's flush applies
 * them once. Without game user settings a process-wide record.
 */
Scalability::FQualityLevels& GetPendingQualityLevels();
/** The engine's number of levels of a group (0 view distance ... 10 landscape), at least 1. */
int32 GetScalabilityLevelCount(int32 Group);
/** "Low", "Medium", "High", "Epic", "Cinematic" for 0..4; "Level" and the number above 4. */
FName GetScalabilityLevelName(int32 Level);
} // namespace NorvaSettings
