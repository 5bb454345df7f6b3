/*
 * Applies the player's touch settings to the on-screen controls. The game's or the engine's touch
 * interface is kept as an untouched source; Refresh writes a changed copy of it and activates that
 * copy on the controller. Setting a value only marks it for refresh, so the change shows once
 * Refresh runs. Visibility is handled apart from this and can change without rebuilding the copy.
 */
#include "Input/NorvaSettingsTouchInterface.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/TouchInterface.h"
#include "Misc/ConfigCacheIni.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

namespace
{
#define TOUCH_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsTouch", Key, Text)

/** The controller's reflected current touch interface, looked up once per run; null when this engine has none. */
const FObjectPropertyBase* FindCurrentTouchInterfaceProperty()
{
	// The static initialiser runs once, so the warning is also reported at most once.
	static const FObjectPropertyBase* const Property = [] {
		const FObjectPropertyBase* Found = FindFProperty<FObjectPropertyBase>(APlayerController::StaticClass(), "CurrentTouchInterface");
		if (!Found)
		{
			NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning,
				TOUCH_TEXT("NoTouchProperty", "Norva Settings: this engine version's player controller has no Current Touch Interface, so the "
											  "touch settings cannot read the interface in use."),
				TOUCH_TEXT("NoTouchPropertyFix", "Hand your touch interface over with Use Touch Interface on the Norva Settings Subsystem."));
		}
		return Found;
	}();
	return Property;
}

UTouchInterface* ReadCurrentTouchInterface(const APlayerController* Controller)
{
	const FObjectPropertyBase* Property = Controller ? FindCurrentTouchInterfaceProperty() : nullptr;
	return Property ? Cast<UTouchInterface>(Property->GetObjectPropertyValue_InContainer(Controller)) : nullptr;
}

bool IsRightStickAxis(const FKey& Key) { return Key == EKeys::Gamepad_RightX || Key == EKeys::Gamepad_RightY; }

/** A share of the screen stays a share (at most 1); a pixel size stays pixels (above 1). */
double ScaleSize(double Size, float Scale)
{
	const double Scaled = Size * Scale;
	// Sizes above 1 are pixels, so scaling must not carry a size across 1. A share of 0.8 at scale
	// 2 stops at 1, and 10 pixels at scale 0.05 would be 0.5, so it stops at 1.0001.
	return FMath::Abs(Size) > 1.0 ? FMath::Max(Scaled, 1.0001) : FMath::Min(Scaled, 1.0);
}

void ScaleSize(FVector2D& Size, float Scale)
{
	Size.X = ScaleSize(Size.X, Scale);
	Size.Y = ScaleSize(Size.Y, Scale);
}

bool HasProjectDefaultTouchInterface()
{
	FString Path;
	// A missing config, a missing entry and an invalid path all count as having no default.
	return GConfig && GConfig->GetString(TEXT("/Script/Engine.InputSettings"), TEXT("DefaultTouchInterface"), Path, GInputIni) &&
		FSoftObjectPath(Path).IsValid();
}
} // namespace

FNorvaSettingsTouchInterface::FNorvaSettingsTouchInterface(ULocalPlayer* InLocalPlayer) : LocalPlayer(InLocalPlayer) {}

void FNorvaSettingsTouchInterface::SetTouchValue(FNorvaSettingsTouchValues& Values, ENorvaSettingsTouchValue Kind, float Value)
{
	switch (Kind)
	{
	case ENorvaSettingsTouchValue::Opacity:
		Values.Opacity = FMath::Clamp(Value, 0.0f, 1.0f);
		break;
	case ENorvaSettingsTouchValue::Size:
		// The lower bound keeps the controls from vanishing; a NaN fails the comparison and
		// becomes 0.05 as well.
		Values.Size = Value > 0.05f ? Value : 0.05f;
		break;
	case ENorvaSettingsTouchValue::LeftHanded:
		// Splits the 1 and 0 that ParseTouchValue gives for on and off.
		Values.bLeftHanded = Value > 0.5f;
		break;
	case ENorvaSettingsTouchValue::LookSensitivity:
		Values.LookSensitivity = Value > 0.0f ? Value : 0.0f;
		break;
	}
}

// Stores the value without touching the active interface, so several values can be set before a
// single Refresh.
void FNorvaSettingsTouchInterface::SetValue(ENorvaSettingsTouchValue Kind, float Value)
{
	SetTouchValue(Values, Kind, Value);
	bValuesToRefresh = true;
}

// Turns setting text into the number SetValue takes. No range is applied here, as SetTouchValue
// does that; on failure OutValue is left alone.
bool FNorvaSettingsTouchInterface::ParseTouchValue(ENorvaSettingsTouchValue Kind, const FString& Text, float& OutValue)
{
	if (Kind == ENorvaSettingsTouchValue::LeftHanded)
	{
		bool bValue = false;
		if (!NorvaSettings::ParseBoolText(Text, bValue))
		{
			return false;
		}
		OutValue = bValue ? 1.0f : 0.0f;
		return true;
	}
	double Number = 0.0;
	if (!NorvaSettings::ParseNumberText(Text, Number))
	{
		return false;
	}
	OutValue = float(Number);
	return true;
}

bool FNorvaSettingsTouchInterface::IsLookControl(const FTouchInputControl& Control, int32 Index)
{
	if (Control.bTreatAsButton)
	{
		return false;
	}
	if (IsRightStickAxis(Control.MainInputKey) || IsRightStickAxis(Control.AltInputKey))
	{
		return true;
	}
	// Without keys the engine's default layout applies: the first control moves, the later ones look.
	return !Control.MainInputKey.IsValid() && !Control.AltInputKey.IsValid() && Index > 0;
}

// Must run on freshly copied controls: sizes and look scale are multiplied and the centre is
// mirrored, so a second run would compound the sizes and undo the mirroring.
void FNorvaSettingsTouchInterface::ApplyTouchValuesToControl(FTouchInputControl& Control, int32 Index, const FNorvaSettingsTouchValues& Values)
{
	ScaleSize(Control.VisualSize, Values.Size);
	ScaleSize(Control.ThumbSize, Values.Size);
	ScaleSize(Control.InteractionSize, Values.Size);
	if (Values.bLeftHanded)
	{
		// A negative centre is measured from the far edge; 0 would stay put, so it goes to the other edge.
		Control.Center.X = Control.Center.X != 0.0 ? -Control.Center.X : 1.0;
	}
	if (IsLookControl(Control, Index))
	{
		Control.InputScale.X *= Values.LookSensitivity;
		Control.InputScale.Y *= Values.LookSensitivity;
	}
}

APlayerController* FNorvaSettingsTouchInterface::GetPlayerController() const
{
	const ULocalPlayer* Player = LocalPlayer.Get();
	return Player ? Player->PlayerController.Get() : nullptr;
}

// Hidden either on request or while a gamepad is the input method. Both are checked at each call,
// so ending one does not show the controls while the other still holds.
bool FNorvaSettingsTouchInterface::IsHiddenNow() const
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = UNorvaSettingsCoreInputDeviceSubsystem::Get(LocalPlayer.Get());
	return bHidden || (InputDevices && InputDevices->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad);
}

void FNorvaSettingsTouchInterface::Refresh()
{
	bValuesToRefresh = false;
	APlayerController* Controller = GetPlayerController();
	if (!Controller || !NorvaSettingsCore::IsTouchInterfaceShown())
	{
		return;
	}
	// An interface handed over by the game stays the source, whatever the controller currently
	// uses.
	if (!bGameInterface)
	{
		// The interface the engine started with (or that the game activated itself) becomes the source.
		UTouchInterface* Current = ReadCurrentTouchInterface(Controller);
		// The copy must not become its own source, or the values would compound: a size of 1.5
		// would be 2.25 after the next refresh.
		if (Current && Current != ActiveCopy.Get() && Current != SourceInterface.Get())
		{
			SourceInterface.Reset(Current);
		}
	}
	const UTouchInterface* Source = SourceInterface.Get();
	if (!Source)
	{
		return;
	}
	// The copy is created once and refilled at each later refresh.
	if (!ActiveCopy)
	{
		ActiveCopy.Reset(NewObject<UTouchInterface>(GetTransientPackage(), UTouchInterface::StaticClass(), NAME_None, RF_Transient));
	}
	UTouchInterface* Copy = ActiveCopy.Get();
	// The fields are copied one by one, so the source keeps its original values and each refresh
	// starts from them. A field not listed here does not reach the active interface.
	Copy->Controls = Source->Controls;
	Copy->ActiveOpacity = Source->ActiveOpacity * Values.Opacity;
	Copy->InactiveOpacity = Source->InactiveOpacity * Values.Opacity;
	Copy->TimeUntilDeactive = Source->TimeUntilDeactive;
	Copy->TimeUntilReset = Source->TimeUntilReset;
	Copy->ActivationDelay = Source->ActivationDelay;
	Copy->bPreventRecenter = Source->bPreventRecenter;
	Copy->StartupDelay = Source->StartupDelay;
	for (int32 Index = 0; Index < Copy->Controls.Num(); ++Index)
	{
		ApplyTouchValuesToControl(Copy->Controls[Index], Index, Values);
	}
	Controller->ActivateTouchInterface(Copy);
	// Set after the activation, so that a hidden state also applies to the newly activated
	// interface.
	Controller->SetVirtualJoystickVisibility(!IsHiddenNow());
}

void FNorvaSettingsTouchInterface::UseTouchInterface(UTouchInterface* Interface)
{
	// Must be set before Refresh, which would otherwise replace the given source with the
	// controller's current interface. Passing null turns that lookup on again.
	bGameInterface = Interface != nullptr;
	SourceInterface.Reset(Interface);
	Refresh();
}

void FNorvaSettingsTouchInterface::SetHidden(bool bInHidden)
{
	if (bHidden != bInHidden)
	{
		bHidden = bInHidden;
		UpdateVisibility();
	}
}

void FNorvaSettingsTouchInterface::UpdateVisibility()
{
	APlayerController* Controller = GetPlayerController();
	// Until Refresh has made a copy, the joystick's visibility is left to the engine.
	if (Controller && ActiveCopy)
	{
		Controller->SetVirtualJoystickVisibility(!IsHiddenNow());
	}
}

// Gives the unscaled interface, not the copy. Before a source is known it asks the controller, and
// it returns null if the controller is already using the copy.
UTouchInterface* FNorvaSettingsTouchInterface::GetTouchInterface() const
{
	if (SourceInterface)
	{
		return SourceInterface.Get();
	}
	UTouchInterface* Current = ReadCurrentTouchInterface(GetPlayerController());
	return Current != ActiveCopy.Get() ? Current : nullptr;
}

bool FNorvaSettingsTouchInterface::HasLookControl() const
{
	const UTouchInterface* Interface = GetTouchInterface();
	if (!Interface)
	{
		return false;
	}
	for (int32 Index = 0; Index < Interface->Controls.Num(); ++Index)
	{
		// The index matters because controls without keys are judged by their position in the
		// list.
		if (IsLookControl(Interface->Controls[Index], Index))
		{
			return true;
		}
	}
	return false;
}

bool FNorvaSettingsTouchInterface::IsAvailable() const
{
	if (!NorvaSettingsCore::IsTouchInterfaceShown())
	{
		return false;
	}
	// The project default also counts, so touch settings can be available before a controller has
	// activated an interface.
	return SourceInterface || ReadCurrentTouchInterface(GetPlayerController()) || HasProjectDefaultTouchInterface();
}
