#pragma once
// The platform's application services that code reaches without a window:
// the system clipboard. On Linux the clipboard is this process's own (no
// display server is asked), shared by every thread; what is copied stays
// until the next copy or the end of the process.

#include "CoreMinimal.h"

struct FPlatformApplicationMisc
{
	/** Puts the text on the clipboard, replacing what was there; null copies an empty text. */
	static void ClipboardCopy(const TCHAR* Str);
	/** The clipboard's text; empty when nothing was copied. */
	static void ClipboardPaste(FString& Dest);
};
