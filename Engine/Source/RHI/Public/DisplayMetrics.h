#pragma once
// The monitors as the platform reports them. The values come from
// FRHIFacts (by default one 1920x1080 primary monitor at 96 DPI).

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

/** A rectangle in desktop pixels; Right and Bottom are exclusive. */
struct FPlatformRect
{
	int32 Left = 0;
	int32 Top = 0;
	int32 Right = 0;
	int32 Bottom = 0;

	constexpr FPlatformRect() = default;
	constexpr FPlatformRect(int32 InLeft, int32 InTop, int32 InRight, int32 InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	constexpr bool operator==(const FPlatformRect& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	constexpr bool operator!=(const FPlatformRect& Other) const { return !(*this == Other); }
};

struct FMonitorInfo
{
	/** The short name the platform gives the monitor (its model, as far as known). */
	FString Name;
	/** The name the system's display settings show; empty when the platform gives none. */
	FString FriendlyName;
	/** The platform's device identifier. */
	FString ID;
	int32 NativeWidth = 0;
	int32 NativeHeight = 0;
	FIntPoint MaxResolution = FIntPoint(0, 0);
	FPlatformRect DisplayRect;
	/** The desktop without task bars. */
	FPlatformRect WorkArea;
	bool bIsPrimary = false;
	int32 DPI = 0;
};

struct FDisplayMetrics
{
	uint32 PrimaryDisplayWidth = 0;
	uint32 PrimaryDisplayHeight = 0;
	TArray<FMonitorInfo> MonitorInfo;
	FPlatformRect PrimaryDisplayWorkAreaRect;
	/** The smallest rectangle holding every monitor. */
	FPlatformRect VirtualDisplayRect;

	/** Fills the metrics from the platform's monitors; the summary fields are derived from the list. */
	static void RebuildDisplayMetrics(FDisplayMetrics& OutDisplayMetrics);
};
