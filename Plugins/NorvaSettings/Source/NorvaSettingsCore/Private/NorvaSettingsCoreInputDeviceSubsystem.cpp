/*
 * Keeps one local player's input method, gamepad family and mouse-pointer use, and tells listeners
 * when they change. Initialize makes a tracker and, where Slate is running, a preprocessor that
 * feeds it events. The tracker's OnChanged leads to RefreshInputState, which reads the state
 * through the same getters callers use, compares it with the last published copy and broadcasts a
 * difference. The getters also answer without a tracker, by falling back to defaults.
 */
#include "NorvaSettingsCoreInputDeviceSubsystem.h"

#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCoreInputPreProcessor.h"
#include "NorvaSettingsCorePlatform.h"

#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"

UNorvaSettingsCoreInputDeviceSubsystem* UNorvaSettingsCoreInputDeviceSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsCoreInputDeviceSubsystem>() : nullptr;
}

bool UNorvaSettingsCoreInputDeviceSubsystem::ShouldCreateSubsystem(UObject* /*Outer*/) const
{
	// Every player needs an input method, a game's own subclass or not.
	return true;
}

void UNorvaSettingsCoreInputDeviceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);

	const UNorvaSettingsCoreSettings* Settings = GetDefault<UNorvaSettingsCoreSettings>();
	const ULocalPlayer* LocalPlayer = GetLocalPlayer<ULocalPlayer>();
	// Without a local player the tracker gets no user id, and its IsOwnInput then accepts only
	// input that carries no user either.
	Tracker = MakeShared<FNorvaSettingsCoreInputMethodTracker>(
		LocalPlayer ? LocalPlayer->GetPlatformUserId() : PLATFORMUSERID_NONE);
	if (Settings)
	{
		Tracker->DeviceFamilies = Settings->DeviceFamilies;
		Tracker->AnalogSwitchThreshold = Settings->GetGamepadAnalogSwitchThreshold();
	}
	Tracker->OnChanged.AddUObject(this, &ThisClass::RefreshInputState);

	// Where Slate is not running, the tracker still exists and answers with its starting state,
	// but no preprocessor feeds it.
	if (FSlateApplication::IsInitialized())
	{
		PreProcessor = MakeShared<FNorvaSettingsCoreInputPreProcessor>(Tracker);
		FSlateApplication::Get().RegisterInputPreProcessor(PreProcessor, EInputPreProcessorType::Game, INDEX_NONE);
	}
}

void UNorvaSettingsCoreInputDeviceSubsystem::Deinitialize()
{
	// Slate may already be shut down when the player goes away, and Get() needs a live
	// application.
	if (PreProcessor && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(PreProcessor);
	}
	PreProcessor.Reset();
	if (Tracker)
	{
		Tracker->OnChanged.RemoveAll(this);
	}
	Tracker.Reset();

	Super::Deinitialize();
}

ENorvaSettingsCoreInputMethod UNorvaSettingsCoreInputDeviceSubsystem::GetInputMethod() const
{
	if (Tracker)
	{
		return Tracker->InputMethod;
	}
	// The same rule as the tracker's starting value, so a call just before Initialize agrees with
	// one just after it.
	return NorvaSettingsCore::IsSteamDeck() ? ENorvaSettingsCoreInputMethod::Gamepad : ENorvaSettingsCoreInputMethod::KeyboardMouse;
}

ENorvaSettingsCoreGamepadFamily UNorvaSettingsCoreInputDeviceSubsystem::GetGamepadFamily() const
{
	if (FamilyOverride)
	{
		return *FamilyOverride;
	}
	return GetDetectedGamepadFamily();
}

ENorvaSettingsCoreGamepadFamily UNorvaSettingsCoreInputDeviceSubsystem::GetDetectedGamepadFamily() const
{
	return Tracker ? Tracker->DetectedFamily : ENorvaSettingsCoreGamepadFamily::Generic;
}

void UNorvaSettingsCoreInputDeviceSubsystem::GetInputDeviceNames(FName& InputClassName, FName& HardwareName) const
{
	InputClassName = Tracker ? Tracker->InputClassName : NAME_None;
	HardwareName = Tracker ? Tracker->HardwareName : NAME_None;
}

void UNorvaSettingsCoreInputDeviceSubsystem::IgnoreNextMouseMove()
{
	if (Tracker)
	{
		Tracker->IgnoreNextMouseMove();
	}
}

bool UNorvaSettingsCoreInputDeviceSubsystem::IsUsingMousePointer() const
{
	return Tracker && Tracker->InputMethod == ENorvaSettingsCoreInputMethod::KeyboardMouse && Tracker->bUsingMousePointer;
}

void UNorvaSettingsCoreInputDeviceSubsystem::SetGamepadFamilyOverride(TOptional<ENorvaSettingsCoreGamepadFamily> Family)
{
	// An unset Family goes back to the detected one. Detection keeps running under an override,
	// but a change of detected family alone then compares equal in RefreshInputState and is not
	// broadcast.
	FamilyOverride = Family;
	RefreshInputState();
}

void UNorvaSettingsCoreInputDeviceSubsystem::RefreshInputState()
{
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	const ENorvaSettingsCoreGamepadFamily Family = GetGamepadFamily();
	const bool bUsingMousePointer = IsUsingMousePointer();

	// Until bPublished is set the values do not matter and the state goes out. The copy is stored
	// before the broadcasts, so a listener that calls RefreshInputState again finds no difference
	// and does not loop.
	if (!bPublished || uint8(Method) != PublishedMethod || uint8(Family) != PublishedFamily)
	{
		PublishedMethod = uint8(Method);
		PublishedFamily = uint8(Family);
		bPublishedUsingMousePointer = bUsingMousePointer;
		bPublished = true;
		OnInputStateChanged.Broadcast();
		OnInputMethodChanged.Broadcast(Method, Family);
	}
	else if (bUsingMousePointer != bPublishedUsingMousePointer)
	{
		// OnInputMethodChanged carries no pointer state, so a switch between keys and mouse
		// pointer is told through OnInputStateChanged alone.
		bPublishedUsingMousePointer = bUsingMousePointer;
		OnInputStateChanged.Broadcast();
	}
}
