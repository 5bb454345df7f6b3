#pragma once
// A player's widgets on screen with every theme sound set, so that tests can
// tell which sound a control played, and keys and characters fed to Slate.

#include "Theme/ThemeTestTypes.h"
#include "Widgets/WidgetTestSupport.h"

#include "Blueprint/UserWidget.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/SBoxWidgets.h"

namespace TextEntryTesting
{
inline FKeyEvent Key(const FKey& InKey, bool bRepeat = false) { return FKeyEvent(InKey, FModifierKeysState(), 0, bRepeat, 0, 0); }
inline bool Type(uint32 CodePoint) { return FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(CodePoint, FModifierKeysState(), 0, false)); }
inline bool Press(const FKey& InKey, bool bRepeat = false) { return FSlateApplication::Get().ProcessKeyDownEvent(Key(InKey, bRepeat)); }
inline bool Lift(const FKey& InKey) { return FSlateApplication::Get().ProcessKeyUpEvent(Key(InKey)); }

class FTextEntryTest : public WidgetTesting::FWidgetTest
{
protected:
	void SetUp() override
	{
		WidgetTesting::FWidgetTest::SetUp();
		UNorvaSettingsCoreUITheme* Asset = ThemeTesting::NewTheme();
		for (FSlateSound* Sound : {&Asset->Sounds.Change, &Asset->Sounds.Back, &Asset->Sounds.Error, &Asset->Sounds.Accept, &Asset->Sounds.Navigate})
		{
			*Sound = FSlateSound(NewObject<UTestSound>());
		}
		Sounds = &Asset->Sounds;
		Theme->SetTheme(Asset);
	}

	template <class T>
	T* Create()
	{
		T* Widget = CreateWidget<T>(Loop.GetGameInstance()->GetFirstLocalPlayerController());
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
	void Place(UWidget* Widget, const FVector2D& Size = FVector2D(1200.0, 700.0))
	{
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(20.f))[Widget->TakeWidget()], Size);
	}
	/** How often the role's sound has played since the test began. */
	int32 Played(const FSlateSound& Sound) const
	{
		int32 Count = 0;
		for (const FSlatePlayedSound& Each : FSlateApplication::Get().GetPlayedSounds())
		{
			Count += Each.Sound == Sound ? 1 : 0;
		}
		return Count;
	}
	void SetInputMethod(ENorvaSettingsCoreInputMethod Method, bool bMousePointer = false)
	{
		UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer())->GetTracker()->SetInputMethod(Method, INPUTDEVICEID_NONE, bMousePointer);
	}

	/** Past the theme's 0.04 s that keeps a sound from playing twice at once. */
	void Later() { Clock.Advance(0.1); }

	const FNorvaSettingsCoreUISounds* Sounds = nullptr;
	FScopedTestClock Clock;
};
} // namespace TextEntryTesting
