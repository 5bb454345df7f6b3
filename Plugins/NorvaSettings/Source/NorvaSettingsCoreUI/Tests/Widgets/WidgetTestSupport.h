#pragma once
// An engine with the theme subsystem and Slate for the widget tests, widgets
// kept alive for the test, and a window to put them in.

#include "GameWindowFacts.h"
#include "SlateCairoRenderer.h"
#include "Theme/ThemeTestSupport.h"
#include "UObject/Package.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWindow.h"

namespace WidgetTesting
{
/** A mouse event of a button at a window point. */
inline FPointerEvent Mouse(const FVector2D& At, const FKey& Button = EKeys::LeftMouseButton)
{
	return FPointerEvent(0u, 0u, At, At, TSet<FKey>({Button}), Button, 0.f, FModifierKeysState());
}
/** A mouse move to a window point with the left button held. */
inline FPointerEvent Move(const FVector2D& To)
{
	return FPointerEvent(0u, 0u, To, To, FVector2D::ZeroVector, TSet<FKey>({EKeys::LeftMouseButton}), FModifierKeysState());
}
inline bool Press(const FVector2D& At, const FKey& Button = EKeys::LeftMouseButton)
{
	return FSlateApplication::Get().ProcessMouseButtonDownEvent(Mouse(At, Button));
}
inline bool Drag(const FVector2D& To) { return FSlateApplication::Get().ProcessMouseMoveEvent(Move(To)); }
inline bool Release(const FVector2D& At) { return FSlateApplication::Get().ProcessMouseButtonUpEvent(Mouse(At)); }

/** The elements of one type in a list, in the order they were made. */
inline TArray<const FSlateDrawElement*> ElementsOf(const FSlateWindowElementList& List, EElementType Type)
{
	TArray<const FSlateDrawElement*> Found;
	for (const FSlateDrawElement& Element : List.GetDrawElements())
	{
		if (Element.GetElementType() == Type)
		{
			Found.Add(&Element);
		}
	}
	return Found;
}

/** Slate and a window without an engine: no game viewport takes the input that widgets leave. */
class FSlateWidgetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ThemeTesting::ResetPreferences();
		FSlateApplication::Create();
	}
	void TearDown() override
	{
		Held.Empty();
		Window.reset();
		FSlateApplication::Shutdown();
		ThemeTesting::ResetPreferences();
	}

	template <class T>
	T* Make()
	{
		T* Widget = NewObject<T>(GetTransientPackage(), T::StaticClass());
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
	void Show(const TSharedRef<SWidget>& Content, const FVector2D& Size = FVector2D(400.0, 200.0))
	{
		Window = SNew(SWindow).ClientSize(Size)[Content];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
	}

	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};

/** A fixture that draws through the renderer, so that pictures hold real glyphs and pixels can be read. */
template <class TBase>
class TRenderedTest : public TBase
{
protected:
	void SetUp() override
	{
		TBase::SetUp();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		TBase::TearDown();
		Renderer.reset();
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};

using FRenderedWidgetTest = TRenderedTest<FSlateWidgetTest>;

class FWidgetTest : public ThemeTesting::FThemeEngineTest
{
protected:
	void SetUp() override
	{
		FThemeEngineTest::SetUp();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		Theme = StartEngine();
		ASSERT_TRUE(Theme);
	}
	void TearDown() override
	{
		Held.Empty();
		Window.reset();
		FThemeEngineTest::TearDown();
		FSlateApplication::Shutdown();
	}

	/** A new widget, alive until the test ends. */
	template <class T>
	T* Make()
	{
		T* Widget = NewObject<T>(GetTransientPackage(), T::StaticClass());
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}

	/** Shows the content in a window of the size and runs one Slate frame. */
	void Show(const TSharedRef<SWidget>& Content, const FVector2D& Size = FVector2D(400.0, 200.0))
	{
		Window = SNew(SWindow).ClientSize(Size)[Content];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
	}
	/** The elements of the window's last paint. */
	const TArray<FSlateDrawElement>& Elements() const { return Window->GetElementList().GetDrawElements(); }

	UNorvaSettingsCoreUIThemeSubsystem* Theme = nullptr;
	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};
} // namespace WidgetTesting
