#pragma once
// An engine with the theme subsystem and Slate for the widget tests, widgets
// kept alive for the test, and a window to put them in.

#include "GameWindowFacts.h"
#include "Theme/ThemeTestSupport.h"
#include "UObject/Package.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWindow.h"

namespace WidgetTesting
{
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
