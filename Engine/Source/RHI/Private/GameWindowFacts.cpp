/*
 * Holds one record of the game window, which the setters replace as a whole and the getters read.
 * It starts out, and is reset, covering the default display; without a window, position and size
 * read as a default vector whatever was set before.
 */
#include "GameWindowFacts.h"

#include "RHIFactsInternal.h"

namespace
{
struct FWindowState
{
	bool bHasWindow = true;
	FVector2D Position = FVector2D(NorvaRHI::DefaultDisplayRect.Min.X, NorvaRHI::DefaultDisplayRect.Min.Y);
	FVector2D Size = FVector2D(NorvaRHI::DefaultDisplayRect.Width(), NorvaRHI::DefaultDisplayRect.Height());
};

FWindowState& Window()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FWindowState* const Instance = new FWindowState();
	return *Instance;
}
} // namespace

bool FGameWindowFacts::HasWindow() { return Window().bHasWindow; }
FVector2D FGameWindowFacts::GetPositionInScreen() { return Window().bHasWindow ? Window().Position : FVector2D(); }
FVector2D FGameWindowFacts::GetSizeInScreen() { return Window().bHasWindow ? Window().Size : FVector2D(); }

void FGameWindowFacts::Set(const FVector2D& Position, const FVector2D& Size)
{
	// Giving a place and size also brings the window back after SetNoWindow.
	Window() = FWindowState{true, Position, Size};
}

void FGameWindowFacts::SetNoWindow() { Window() = FWindowState{false, FVector2D(), FVector2D()}; }
void FGameWindowFacts::ResetToDefaults() { Window() = FWindowState(); }
