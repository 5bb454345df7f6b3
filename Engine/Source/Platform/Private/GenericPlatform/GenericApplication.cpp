#include "GenericPlatform/GenericApplication.h"

void FGenericCursor::SetPosition(const int32 X, const int32 Y)
{
	int32 NewX = X, NewY = Y;
	if (LockBounds)
	{
		// As the system clips a locked cursor: the right and bottom edges are outside.
		NewX = FMath::Clamp(NewX, LockBounds->left, FMath::Max(LockBounds->left, LockBounds->right - 1));
		NewY = FMath::Clamp(NewY, LockBounds->top, FMath::Max(LockBounds->top, LockBounds->bottom - 1));
	}
	Position = FVector2D(NewX, NewY);
}

void FGenericCursor::Lock(const RECT* const Bounds)
{
	if (!Bounds)
	{
		LockBounds.reset();
		return;
	}
	LockBounds = *Bounds;
	SetPosition(int32(Position.X), int32(Position.Y));
}
