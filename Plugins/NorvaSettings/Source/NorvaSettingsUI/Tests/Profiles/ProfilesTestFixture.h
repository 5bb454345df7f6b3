/*
 * Puts a test collection into the project settings before the screens start, then gives tests
 * helpers to open screens, change settings and count sounds. SetUp writes to the shared default
 * object and registers the collection under a package path, but starts no UI, so a test calls
 * StartUI before it uses the player, the settings or the screen stack. StartUI sets a theme whose
 * sounds can be told apart, and Played compares Slate's record of played sounds with them.
 * TearDown puts the saved project values back, because the default object outlives one test.
 */
#pragma once
// The settings screens' engine with profiles on and a small collection of
// the player's own settings (one that waits for Apply), the player's screen
// stack, and theme sounds that tests can count.

#include "UITestFixture.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "GameplayTagsManager.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/StrongObjectPtr.h"
#include "ProfilesTestFixture.generated.h"

// Stands in as a sound resource. A new object for each theme sound makes the sounds compare as
// different, which Played relies on.
UCLASS()
class UProfilesTestSound : public UObject
{
	GENERATED_BODY()
};

/** A screen below that reports where its content lies. */
UCLASS()
class UContentRectTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	TOptional<FSlateRect> GetContentRect() const override { return Rect; }
	// Left, top, right and bottom: 1400 wide and 900 high, inside the default 1920 x 1080
	// viewport. Tests can change it directly.
	FSlateRect Rect = FSlateRect(400.f, 100.f, 1800.f, 1000.f);
};

class FProfilesUITest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		// Saved before anything is overwritten. The maximum and the name length are not changed
		// here, but a test may change them and TearDown still restores them.
		SavedRuntime = {Runtime->bEnableProfiles, Runtime->MaxProfiles, Runtime->ProfileNameLength};
		SavedCollection = Runtime->Collection;
		Runtime->bEnableProfiles = true;

		Collection.Reset(NewObject<UNorvaSettingsCollection>());
		// Both categories must exist before AddSetting, which indexes into this array without
		// adding to it.
		Collection->Categories.AddDefaulted(2);
		Collection->Categories[0].DisplayName = FText::FromString("Audio");
		Collection->Categories[1].DisplayName = FText::FromString("Controls");
		// The first two settings share a category and the third lies in the other one, so tests
		// can have waiting values within one category or across both.
		Waiting = AddSetting<UNorvaSettingToggle>("Test.Profiles.Waiting", ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer, 0);
		SecondWaiting = AddSetting<UNorvaSettingToggle>("Test.Profiles.Second", ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer, 0);
		ThirdWaiting = AddSetting<UNorvaSettingToggle>("Test.Profiles.Third", ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer, 1);
		// Static, so the number keeps rising over the tests of one run and a soft path never names
		// an earlier test's collection. The first test gets ProfilesCollection1.
		static int32 Serial = 0;
		const FString Name = "ProfilesCollection" + FString::FromInt(++Serial);
		PackagePath = "/Game/NorvaSettingsUITests/" + Name;
		ASSERT_TRUE(FAssetStore::Get().Register(PackagePath, Collection.Get()));
		// An object path is the package path, a dot and the asset name, which here repeats the
		// package's last part: ProfilesCollection1.ProfilesCollection1.
		Runtime->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));
	}
	void TearDown() override
	{
		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		ThemeAsset.Reset();
		// The base teardown runs while the collection is still registered and the profile settings
		// are still in force; they are taken back only afterwards.
		FSettingsUITest::TearDown();
		Runtime->bEnableProfiles = SavedRuntime.bEnable;
		Runtime->MaxProfiles = SavedRuntime.Max;
		Runtime->ProfileNameLength = SavedRuntime.Length;
		Runtime->Collection = SavedCollection;
		FAssetStore::Get().Unregister(PackagePath);
		Collection.Reset();
	}

	/** Starts the engine with every theme sound set, so that played sounds can be counted. */
	bool StartUI(const FVector2D& Size = FVector2D(1920.0, 1080.0))
	{
		// On failure no theme has been made yet, and Played needs one, so a test must stop when
		// this returns false.
		if (!Start(Size))
		{
			return false;
		}
		UNorvaSettingsCoreUITheme* Theme = NewObject<UNorvaSettingsCoreUITheme>();
		ThemeAsset.Reset(Theme);
		for (FSlateSound* Sound : {&Theme->Sounds.Change, &Theme->Sounds.Back, &Theme->Sounds.Error, &Theme->Sounds.Accept,
				 &Theme->Sounds.Navigate, &Theme->Sounds.Close})
		{
			*Sound = FSlateSound(NewObject<UProfilesTestSound>(Theme));
		}
		if (UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get())
		{
			Themes->SetTheme(Theme);
		}
		// One frame with the new theme before the test looks at anything.
		Frames(1);
		return Stack() && Settings();
	}

	// Creates a setting inside Collection and appends it to the category at the given index, which
	// must already exist. The tag name doubles as the display name.
	template <class TKind>
	TKind* AddSetting(const FString& TagName, ENorvaSettingApplyMode Mode, ENorvaSettingScope Scope, int32 Category)
	{
		TKind* Setting = NewObject<TKind>(Collection.Get());
		// False keeps a missing tag from being reported as an error. Tags outlive a test, so the
		// first test adds the tag and later ones find it here.
		const FGameplayTag Existing = FGameplayTag::RequestGameplayTag(FName(TagName), false);
		Setting->Tag = Existing.IsValid() ? Existing : UGameplayTagsManager::Get().AddNativeGameplayTag(FName(TagName));
		Setting->DisplayName = FText::FromString(TagName);
		Setting->ApplyMode = Mode;
		Setting->Scope = Scope;
		Collection->Categories[Category].Settings.Add(Setting);
		return Setting;
	}

	ULocalPlayer* Player() const { return GameInstance()->GetFirstGamePlayer(); }
	UNorvaSettingsSubsystem* Settings() const { return UNorvaSettingsSubsystem::Get(Player()); }
	UNorvaSettingsCoreUIStackSubsystem* Stack() const { return UNorvaSettingsCoreUIStackSubsystem::Get(Player()); }
	FString SettingsFile() const { return Project->ReadFile(Project->GetPlayerConfigDir() + "NorvaSettings.ini"); }

	template <class T>
	T* Create() const
	{
		// Null when the stack returns a screen that is not a T.
		return Cast<T>(Stack()->CreateScreen(T::StaticClass()));
	}
	/** Pushes the screen and lets the stack show it. */
	void Push(UNorvaSettingsCoreUIScreen* Screen)
	{
		Stack()->PushScreenInstance(Screen);
		Frames(2);
	}
	/** Sets a waiting value: the player's own setting changed but not applied. */
	void Wait(const UNorvaSetting* Setting, bool bValue = true) const
	{
		FNorvaSettingsPlayerView* View = Settings()->GetPlayerView();
		// A failed ASSERT leaves only this helper, not the test that called it; the test goes on
		// with a recorded failure.
		ASSERT_NE(View, nullptr);
		ASSERT_TRUE(View->SetValue(View->FindSetting(Setting->Tag), bValue ? TEXT("true") : TEXT("false")));
	}
	void SetInputMethod(ENorvaSettingsCoreInputMethod Method, bool bMousePointer = false) const
	{
		UNorvaSettingsCoreInputDeviceSubsystem::Get(Player())->GetTracker()->SetInputMethod(Method, INPUTDEVICEID_NONE, bMousePointer);
	}
	/** How often the role's sound has played since the test began. */
	int32 Played(ENorvaSettingsCoreUISoundRole Role) const
	{
		const FNorvaSettingsCoreUISounds& Sounds = ThemeAsset->Sounds;
		// Error, Back and Accept have their own sound here; any other role counts the Change
		// sound.
		const FSlateSound* Sound = Role == ENorvaSettingsCoreUISoundRole::Error ? &Sounds.Error
			: Role == ENorvaSettingsCoreUISoundRole::Back                     ? &Sounds.Back
			: Role == ENorvaSettingsCoreUISoundRole::Accept                   ? &Sounds.Accept
																			   : &Sounds.Change;
		int32 Count = 0;
		for (const FSlatePlayedSound& Each : FSlateApplication::Get().GetPlayedSounds())
		{
			Count += Each.Sound == *Sound ? 1 : 0;
		}
		return Count;
	}
	/** Past the theme's short guard against one sound playing twice at once. */
	void Later() { Clock->Advance(0.1); }

	struct FSavedRuntime
	{
		bool bEnable;
		int32 Max;
		int32 Length;
	} SavedRuntime{};
	TSoftObjectPtr<UNorvaSettingsCollection> SavedCollection;
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsCoreUITheme> ThemeAsset;
	FString PackagePath;
	// Created inside Collection and listed in its categories, so these are for use between SetUp
	// and the reset of Collection in TearDown.
	UNorvaSettingToggle* Waiting = nullptr;
	UNorvaSettingToggle* SecondWaiting = nullptr;
	UNorvaSettingToggle* ThirdWaiting = nullptr;
};
