/*
 * Keeps the clipboard as one string inside the process, which copy and paste reach under the same
 * lock.
 */
#include "HAL/PlatformApplicationMisc.h"

#include <mutex>

namespace
{
struct FClipboard
{
	std::mutex Lock;
	FString Text;
};

FClipboard& GetClipboard()
{
	static FClipboard Clipboard;
	return Clipboard;
}
} // namespace

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	FClipboard& Clipboard = GetClipboard();
	const std::lock_guard<std::mutex> Guard(Clipboard.Lock);
	// A null Str empties the clipboard, so the next paste gives an empty string.
	Clipboard.Text = Str ? FString(Str) : FString();
}

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	FClipboard& Clipboard = GetClipboard();
	const std::lock_guard<std::mutex> Guard(Clipboard.Lock);
	Dest = Clipboard.Text;
}
