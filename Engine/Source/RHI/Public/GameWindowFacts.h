#pragma once
// Where the game's window is on the desktop. There is no window system: the
// position and size are values that tests and the demo set. By default the
// window exists and covers the default display, (0, 0) to 1920x1080.

#include "CoreMinimal.h"
#include "Math/Vector2D.h"

struct FGameWindowFacts
{
	/** Whether the game has a window (a server or a run before the window opens has none). */
	static bool HasWindow();
	/** Top-left corner in desktop pixels. */
	static FVector2D GetPositionInScreen();
	static FVector2D GetSizeInScreen();

	/** The window exists with that position and size. */
	static void Set(const FVector2D& Position, const FVector2D& Size);
	/** There is no window. */
	static void SetNoWindow();
	static void ResetToDefaults();
};
