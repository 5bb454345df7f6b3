/*
 * Remembers which hardware stands behind each input device and which device each user touched
 * last. A recorder registered with Slate sees input events, looks up the hardware and calls
 * RecordInputDeviceHardware, which updates two maps and broadcasts when something changed. The
 * queries only read those maps. Initialize registers the recorder, and Deinitialize removes it and
 * empties the maps.
 */
#include "GameFramework/InputDeviceSubsystem.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Framework/Application/SlateApplication.h"

namespace
{
/** Records the hardware of every event's device; consumes nothing. */
class FInputDeviceRecorder final : public IInputProcessor
{
public:
	explicit FInputDeviceRecorder(UInputDeviceSubsystem* InOwner) : Owner(InOwner) {}

	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override { return Record(Event); }
	bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& Event) override { return Record(Event); }
	bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& Event) override { return Record(Event); }
	bool HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent& Event) override { return Record(Event); }
	bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent& Event) override { return Record(Event); }
	bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent& Event) override { return Record(Event); }
	bool HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent& Event) override { return Record(Event); }
	bool HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent& Event, const FPointerEvent*) override
	{
		return Record(Event);
	}
	const TCHAR* GetDebugName() const override { return TEXT("InputDeviceSubsystem"); }

private:
	// Returns false on every path, which tells Slate the event is not consumed and lets it travel
	// on.
	bool Record(const FInputEvent& Event) const
	{
		// Objects belong to the game thread; input from elsewhere is not recorded.
		UInputDeviceSubsystem* Subsystem = Owner.Get();
		if (!Subsystem || !IsInGameThread())
		{
			return false;
		}
		FHardwareDeviceIdentifier Hardware;
		// A device the platform mapper cannot name is passed over, and what was recorded earlier
		// stays.
		if (IPlatformInputDeviceMapper::Get().GetInputDeviceHardwareIdentifier(Event.GetInputDeviceId(), Hardware))
		{
			Subsystem->RecordInputDeviceHardware(Event.GetInputDeviceId(), Hardware, Event.GetPlatformUserId());
		}
		return false;
	}

	// Weak, because Slate shares ownership of the recorder and can keep it longer than the
	// subsystem lives; Record then does nothing.
	TWeakObjectPtr<UInputDeviceSubsystem> Owner;
};
} // namespace

UInputDeviceSubsystem* UInputDeviceSubsystem::Get() { return GEngine ? GEngine->GetEngineSubsystem<UInputDeviceSubsystem>() : nullptr; }

void UInputDeviceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	RegisterInputProcessor();
}

void UInputDeviceSubsystem::Deinitialize()
{
	// Goes first, so that no event can fill the maps again after they are cleared.
	UnregisterInputProcessor();
	LatestHardware.clear();
	LatestDeviceOfUser.clear();
	Super::Deinitialize();
}

// Can be called repeatedly: it does nothing before Slate is up or while the recorder is still in
// Slate's list, and makes a new one if Slate no longer has it.
void UInputDeviceSubsystem::RegisterInputProcessor()
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	if (InputProcessor && Slate.FindInputPreProcessor(InputProcessor, EInputPreProcessorType::Engine) != INDEX_NONE)
	{
		return;
	}
	// First of all pre-processors, so that those after it ask about a device already recorded.
	InputProcessor = std::make_shared<FInputDeviceRecorder>(this);
	Slate.RegisterInputPreProcessor(InputProcessor, EInputPreProcessorType::Engine, 0);
}

void UInputDeviceSubsystem::UnregisterInputProcessor()
{
	if (InputProcessor && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
	}
	// Released even when Slate is already gone and there is nothing to unregister from.
	InputProcessor.reset();
}

FHardwareDeviceIdentifier UInputDeviceSubsystem::GetInputDeviceHardwareIdentifier(const FInputDeviceId InputDevice) const
{
	const auto Found = LatestHardware.find(InputDevice);
	return Found != LatestHardware.end() ? Found->second : FHardwareDeviceIdentifier::Invalid;
}

FHardwareDeviceIdentifier UInputDeviceSubsystem::GetMostRecentlyUsedHardwareDevice(const FPlatformUserId InUserId) const
{
	// A user without a record yields INPUTDEVICEID_NONE, which is never stored as a key, so the
	// result is the invalid identifier.
	return GetInputDeviceHardwareIdentifier(GetMostRecentlyUsedInputDeviceId(InUserId));
}

FInputDeviceId UInputDeviceSubsystem::GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId) const
{
	const auto Found = LatestDeviceOfUser.find(InUserId);
	return Found != LatestDeviceOfUser.end() ? Found->second : INPUTDEVICEID_NONE;
}

void UInputDeviceSubsystem::RecordInputDeviceHardware(
	FInputDeviceId InputDevice, const FHardwareDeviceIdentifier& Hardware, FPlatformUserId UserId)
{
	if (!InputDevice.IsValid() || !Hardware.IsValid())
	{
		return;
	}
	// An event may carry no valid user; the device's owner according to the platform mapper is
	// used then.
	const FPlatformUserId User = UserId.IsValid() ? UserId : IPlatformInputDeviceMapper::Get().GetUserForInputDevice(InputDevice);

	// A new device gets an empty entry here, which differs from any valid hardware, so its first
	// event counts as a change.
	FHardwareDeviceIdentifier& Stored = LatestHardware[InputDevice];
	bool bChanged = Stored != Hardware;
	Stored = Hardware;
	if (User.IsValid())
	{
		FInputDeviceId& Latest = LatestDeviceOfUser[User];
		// Switching devices counts even if their hardware is known: going from device 0 to 1 and
		// back broadcasts twice, while further events from the same device broadcast nothing.
		bChanged = bChanged || Latest != InputDevice;
		Latest = InputDevice;
	}
	if (bChanged)
	{
		// Sent after both maps are written, so listeners that query the subsystem get the new
		// state. The user can be invalid here if only the hardware changed.
		OnInputHardwareDeviceChanged.Broadcast(User, InputDevice);
	}
}
