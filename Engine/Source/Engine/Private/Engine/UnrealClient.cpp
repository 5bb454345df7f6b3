/*
 * Tracks a viewport's size and window mode, announces changes to either, and tells whether the
 * viewport has mouse capture or focus. Capture and focus are not stored: each query asks Slate
 * about the viewport client's current widget. Exclusive fullscreen support is one flag for the
 * whole process, which tests can switch.
 */
#include "UnrealClient.h"

#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/SViewport.h"

#include "EngineTesting.h"
#include "HAL/IConsoleManager.h"

namespace
{
/** There is no display driver to ask; the machine is described as allowing it. */
bool GExclusiveFullscreenSupported = true;

// The title-safe area the engine's safe-zone widgets use: with the overrides on, each side keeps that share of the
// screen (1 = the whole side, no margin).
TAutoConsoleVariable<int32> CVarSafeZoneEnableOverrides(
	TEXT("SafeZone.EnableOverrides"), 0, TEXT("1 uses the SafeZone.Ratio.* values instead of the platform's safe area."));
TAutoConsoleVariable<float> CVarSafeZoneLeft(TEXT("SafeZone.Ratio.Left"), 1.0f, TEXT("Share of the screen width kept on the left, 0..1."));
TAutoConsoleVariable<float> CVarSafeZoneRight(TEXT("SafeZone.Ratio.Right"), 1.0f, TEXT("Share of the screen width kept on the right, 0..1."));
TAutoConsoleVariable<float> CVarSafeZoneTop(TEXT("SafeZone.Ratio.Top"), 1.0f, TEXT("Share of the screen height kept at the top, 0..1."));
TAutoConsoleVariable<float> CVarSafeZoneBottom(
	TEXT("SafeZone.Ratio.Bottom"), 1.0f, TEXT("Share of the screen height kept at the bottom, 0..1."));
} // namespace

void EngineTesting::SetExclusiveFullscreenSupported(bool bSupported) { GExclusiveFullscreenSupported = bSupported; }

bool FViewport::IsExclusiveFullscreenSupported() const { return GExclusiveFullscreenSupported; }

// Shared by all viewports; the broadcast passes the viewport so that listeners can tell which one
// changed.
FViewport::FOnViewportResized FViewport::ViewportResizedEvent;

FViewport::FViewport(UGameViewportClient* InViewportClient, FIntPoint InSizeXY, EWindowMode::Type InWindowMode)
	: ViewportClient(InViewportClient), SizeXY(FMath::Max(InSizeXY.X, 0), FMath::Max(InSizeXY.Y, 0)), WindowMode(InWindowMode)
{
}

void FViewport::SetSizeXY(FIntPoint InSizeXY, EWindowMode::Type InWindowMode)
{
	const FIntPoint NewSize(InSizeXY.X > 0 ? InSizeXY.X : 0, InSizeXY.Y > 0 ? InSizeXY.Y : 0);
	// Compared after clamping: asking for (-5, 10) on a (0, 10) viewport in the same mode
	// announces nothing.
	if (NewSize == SizeXY && InWindowMode == WindowMode)
	{
		return;
	}
	// Stored before the broadcast, so a listener reading the viewport sees the new values.
	SizeXY = NewSize;
	WindowMode = InWindowMode;
	ViewportResizedEvent.Broadcast(this, 0);
}

bool FViewport::HasMouseCapture() const
{
	const TSharedPtr<SViewport> Widget = ViewportClient ? ViewportClient->GetGameViewportWidget() : nullptr;
	return Widget && FSlateApplication::IsInitialized() && FSlateApplication::Get().DoesWidgetHaveMouseCapture(Widget);
}

bool FViewport::HasFocus() const
{
	const TSharedPtr<SViewport> Widget = ViewportClient ? ViewportClient->GetGameViewportWidget() : nullptr;
	// Testing Widget first keeps a missing widget from matching an empty focus and counting as
	// focused. Only user 0 is asked.
	return Widget && FSlateApplication::IsInitialized() && FSlateApplication::Get().GetUserFocusedWidget(0) == Widget;
}
