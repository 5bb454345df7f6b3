#pragma once
// The part of the Slate application that widgets ask: who has focus, what
// is hovered, the renderer and its font services, the current time. The
// application (Slate module) implements it.

#include "CoreMinimal.h"
#include "Rendering/SlateRenderer.h"
#include "Types/SlateEnums.h"

class SWidget;

class FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
	static FSlateApplicationBase& Get() { return *CurrentBaseApplication; }

	virtual TOptional<EFocusCause> HasUserFocus(const SWidget* Widget, int32 UserIndex) const = 0;
	virtual TOptional<EFocusCause> HasAnyUserFocus(const SWidget* Widget) const = 0;
	virtual bool HasUserFocusedDescendants(const SWidget* Widget, int32 UserIndex) const = 0;
	virtual bool HasFocusedDescendants(const SWidget* Widget) const = 0;
	virtual bool IsWidgetDirectlyHovered(const SWidget* Widget) const = 0;
	/** Whether a user's focus on the widget is shown (it then draws its focus brush). */
	virtual bool ShowUserFocus(const SWidget* Widget) const = 0;
	/** Seconds of Slate time (the sum of ticked frame times). */
	virtual double GetCurrentTime() const = 0;

	/** Scales every window's content (the desktop's UI scale); 1 by default. */
	float GetApplicationScale() const { return Scale; }
	/** Values of 0 or below are ignored. */
	void SetApplicationScale(float InScale);

	FSlateRenderer* GetRenderer() const { return Renderer.get(); }
	/** Installs a renderer (its font services then measure text); null restores the fixed-metrics one. */
	void SetRenderer(TSharedPtr<FSlateRenderer> InRenderer);

protected:
	static FSlateApplicationBase* CurrentBaseApplication;
	TSharedPtr<FSlateRenderer> Renderer = std::make_shared<FSlateRenderer>();
	float Scale = 1.f;
};
