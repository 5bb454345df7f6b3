#include "UnrealClient.h"

#include "EngineTesting.h"

namespace
{
/** There is no display driver to ask; the machine is described as allowing it. */
bool GExclusiveFullscreenSupported = true;
} // namespace

void EngineTesting::SetExclusiveFullscreenSupported(bool bSupported) { GExclusiveFullscreenSupported = bSupported; }

bool FViewport::IsExclusiveFullscreenSupported() const { return GExclusiveFullscreenSupported; }

FViewport::FOnViewportResized FViewport::ViewportResizedEvent;

FViewport::FViewport(UGameViewportClient* InViewportClient, FIntPoint InSizeXY, EWindowMode::Type InWindowMode)
	: ViewportClient(InViewportClient), SizeXY(FMath::Max(InSizeXY.X, 0), FMath::Max(InSizeXY.Y, 0)), WindowMode(InWindowMode)
{
}

void FViewport::SetSizeXY(FIntPoint InSizeXY, EWindowMode::Type InWindowMode)
{
	const FIntPoint NewSize(InSizeXY.X > 0 ? InSizeXY.X : 0, InSizeXY.Y > 0 ? InSizeXY.Y : 0);
	if (NewSize == SizeXY && InWindowMode == WindowMode)
	{
		return;
	}
	SizeXY = NewSize;
	WindowMode = InWindowMode;
	ViewportResizedEvent.Broadcast(this, 0);
}
