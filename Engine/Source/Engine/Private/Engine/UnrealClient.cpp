#include "UnrealClient.h"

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
