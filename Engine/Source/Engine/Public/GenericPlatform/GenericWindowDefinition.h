#pragma once
// How the game window fills the screen.

#include "CoreTypes.h"

namespace EWindowMode
{
enum Type
{
	/** Exclusive full screen: the window owns the display at its own resolution. */
	Fullscreen,
	/** A borderless window over the whole monitor. */
	WindowedFullscreen,
	Windowed,
	NumWindowModes
};

/** 0, 1, 2 as the three modes; any other number is Windowed. */
inline Type ConvertIntToWindowMode(int32 InWindowMode)
{
	switch (InWindowMode)
	{
	case 0: return Fullscreen;
	case 1: return WindowedFullscreen;
	default: return Windowed;
	}
}

/** "Fullscreen", "WindowedFullscreen", "Windowed". */
inline const TCHAR* ToString(Type InWindowMode)
{
	switch (InWindowMode)
	{
	case Fullscreen: return TEXT("Fullscreen");
	case WindowedFullscreen: return TEXT("WindowedFullscreen");
	default: return TEXT("Windowed");
	}
}
} // namespace EWindowMode
