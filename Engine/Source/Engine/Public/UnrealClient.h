#pragma once
// A viewport: the surface the game view renders into, with its size and
// window mode. The game viewport is made with the game window
// (FGameWindowFacts) and resized when the system resolution changes.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindowDefinition.h"

class UGameViewportClient;

class FViewport
{
public:
	explicit FViewport(UGameViewportClient* InViewportClient = nullptr, FIntPoint InSizeXY = FIntPoint(0, 0),
		EWindowMode::Type InWindowMode = EWindowMode::Windowed);
	virtual ~FViewport() = default;
	FViewport(const FViewport&) = delete;
	FViewport& operator=(const FViewport&) = delete;

	FIntPoint GetSizeXY() const { return SizeXY; }
	/** Changes size and window mode; broadcasts ViewportResizedEvent when either changed. */
	void SetSizeXY(FIntPoint InSizeXY, EWindowMode::Type InWindowMode);
	void SetSizeXY(FIntPoint InSizeXY) { SetSizeXY(InSizeXY, WindowMode); }

	EWindowMode::Type GetWindowMode() const { return WindowMode; }
	bool IsFullscreen() const { return WindowMode == EWindowMode::Fullscreen || WindowMode == EWindowMode::WindowedFullscreen; }
	bool IsExclusiveFullscreen() const { return WindowMode == EWindowMode::Fullscreen; }
	/** Whether the viewport can take exclusive full screen (true unless the machine is described otherwise). */
	bool IsExclusiveFullscreenSupported() const;

	UGameViewportClient* GetClient() const { return ViewportClient; }
	/** The game holds the mouse: the viewport's widget captures it. */
	bool HasMouseCapture() const;
	/** The viewport's widget has the keyboard focus (of the first Slate user). */
	bool HasFocus() const;

	/** A viewport changed size (the viewport, and 0 as the engine's reserved second argument). */
	DECLARE_EVENT_TwoParams(FViewport, FOnViewportResized, FViewport*, uint32);
	static FOnViewportResized ViewportResizedEvent;

private:
	UGameViewportClient* ViewportClient = nullptr;
	FIntPoint SizeXY = FIntPoint(0, 0);
	EWindowMode::Type WindowMode = EWindowMode::Windowed;
};
