#pragma once
// The calibration tests' engine: the settings screens' module with the
// built-in collection, the first player's settings and screen stack, a theme
// whose sound roles can be told apart, and calibration screens opened as the
// settings UI opens them (made by the stack, begun, then pushed).

#include "../UITestFixture.h"
#include "CalibrationTestTypes.h"

#include "Definitions/NorvaSetting.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"

class FCalibrationTest : public FSettingsUITest
{
protected:
	void TearDown() override
	{
		Theme.Reset();
		FSettingsUITest::TearDown();
	}

	/** The engine with a viewport of Size and the first player's settings and stack. */
	bool StartPlayer(const FVector2D& Size = FVector2D(1920.0, 1080.0))
	{
		if (!Start(Size))
		{
			return false;
		}
		Player = GameInstance()->GetFirstGamePlayer();
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		Settings = UNorvaSettingsSubsystem::Get(Player);
		if (!Stack || !Settings || !Settings->GetPlayerView())
		{
			return false;
		}
		Theme.Reset(NewObject<UNorvaSettingsCoreUITheme>());
		for (const ENorvaSettingsCoreUISoundRole Role : {ENorvaSettingsCoreUISoundRole::Change, ENorvaSettingsCoreUISoundRole::Accept,
				 ENorvaSettingsCoreUISoundRole::Back, ENorvaSettingsCoreUISoundRole::Error})
		{
			FSlateSound Sound(NewObject<UCalibrationTestSound>(Theme.Get(), FName(*FString::Printf("Sound%d", int32(Role)))));
			SoundOf(Role) = Sound;
		}
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Theme.Get());
		return true;
	}

	FSlateSound& SoundOf(ENorvaSettingsCoreUISoundRole Role)
	{
		FNorvaSettingsCoreUISounds& Sounds = Theme->Sounds;
		switch (Role)
		{
		case ENorvaSettingsCoreUISoundRole::Change: return Sounds.Change;
		case ENorvaSettingsCoreUISoundRole::Accept: return Sounds.Accept;
		case ENorvaSettingsCoreUISoundRole::Back: return Sounds.Back;
		default: return Sounds.Error;
		}
	}
	/** The roles played since the last call, in order (Change, Accept, Back, Error only). */
	TArray<ENorvaSettingsCoreUISoundRole> TakeSounds()
	{
		TArray<ENorvaSettingsCoreUISoundRole> Roles;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			for (const ENorvaSettingsCoreUISoundRole Role : {ENorvaSettingsCoreUISoundRole::Change, ENorvaSettingsCoreUISoundRole::Accept,
					 ENorvaSettingsCoreUISoundRole::Back, ENorvaSettingsCoreUISoundRole::Error})
			{
				if (Played.Sound == SoundOf(Role))
				{
					Roles.Add(Role);
				}
			}
		}
		FSlateApplication::Get().ClearPlayedSounds();
		return Roles;
	}

	/** A screen of the class made by the stack; Setup runs before Begin; pushed only when Begin said yes. */
	template <class T>
	T* Open(TFunction<void(T&)> Setup = nullptr)
	{
		T* Screen = Cast<T>(Stack->CreateScreen(T::StaticClass()));
		if (!Screen)
		{
			return nullptr;
		}
		if (Setup)
		{
			Setup(*Screen);
		}
		if (!Screen->Begin(Settings))
		{
			return nullptr;
		}
		Stack->PushScreenInstance(Screen);
		Frames(3);
		FSlateApplication::Get().ClearPlayedSounds();
		return Screen;
	}
	/** The tests' own screen over the settings of the tags. */
	UCalibrationTestScreen* OpenTest(const TArray<FGameplayTag>& Tags)
	{
		return Open<UCalibrationTestScreen>([&Tags](UCalibrationTestScreen& Screen) { Screen.Tags = Tags; });
	}

	FNorvaSettingsPlayerView& View() const { return *Settings->GetPlayerView(); }
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return View().FindSetting(Tag); }
	FString Value(const FGameplayTag& Tag) const
	{
		FString Text;
		View().GetValue(Find(Tag), Text);
		return Text;
	}
	FString Applied(const FGameplayTag& Tag) const
	{
		FString Text;
		const UNorvaSetting* Setting = Find(Tag);
		if (FNorvaSettingsModel* Model = View().FindModelForSetting(Setting))
		{
			Model->GetAppliedValue(Setting, Text);
		}
		return Text;
	}
	bool IsPending(const FGameplayTag& Tag) const { return View().HasPendingChange(Find(Tag)); }
	bool SetValue(const FGameplayTag& Tag, const FString& Text) { return View().SetValue(Find(Tag), Text); }

	/** The labels of the screen's prompts, in order. */
	static TArray<FString> PromptLabels(const UNorvaSettingsCalibrationScreen* Screen)
	{
		TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
		Screen->BuildPrompts(Prompts);
		TArray<FString> Labels;
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Prompts)
		{
			Labels.Add(Entry.Label.ToString());
		}
		return Labels;
	}
	/** The messages of the toasts the player's host shows. */
	TArray<FString> Toasts() const { return FSettingsUITest::ToastMessages(Stack); }

	/** Presses and releases a key for the first Slate user; whether the press was handled. */
	static bool Key(const FKey& Key, bool bRepeat = false)
	{
		const bool bHandled = FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0));
		FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
		return bHandled;
	}

	ULocalPlayer* Player = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	TStrongObjectPtr<UNorvaSettingsCoreUITheme> Theme;
};
