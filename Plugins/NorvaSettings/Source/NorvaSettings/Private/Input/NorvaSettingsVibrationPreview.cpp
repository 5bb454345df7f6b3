#include "Input/NorvaSettingsVibrationPreview.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/ForceFeedbackEffect.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "UObject/Package.h"

const FName FNorvaSettingsVibrationPreview::PulseTag("NorvaSettingsVibrationTest");

namespace
{
/** Slack for clock rounding, so that a pulse due after exactly the interval is not put off a frame. */
constexpr double IntervalSlack = 1e-6;
} // namespace

FNorvaSettingsVibrationPreview::FNorvaSettingsVibrationPreview(ULocalPlayer* InLocalPlayer, FClock InClock)
	: LocalPlayer(InLocalPlayer), Clock(InClock ? MoveTemp(InClock) : FClock([] { return FPlatformTime::Seconds(); }))
{
}

FNorvaSettingsVibrationPreview::~FNorvaSettingsVibrationPreview() { CancelPending(); }

bool FNorvaSettingsVibrationPreview::IsIntervalOver() const { return Clock() - LastPlayTime >= MinPulseInterval - IntervalSlack; }

void FNorvaSettingsVibrationPreview::ApplyStrength(APlayerController* Controller, float Strength)
{
	if (!Controller)
	{
		return;
	}
	const APlayerController* Default = Controller->GetClass()->GetDefaultObject<APlayerController>();
	const float Clamped = FMath::Clamp(Strength, 0.0f, 1.0f);
	Controller->ForceFeedbackScale = Clamped * Default->ForceFeedbackScale;
	Controller->bForceFeedbackEnabled = Default->bForceFeedbackEnabled && Clamped > 0.0f;
	if (!(Clamped > 0.0f))
	{
		Controller->SetDisableHaptics(true);
	}
	else if (Controller->AreHapticsDisabled())
	{
		Controller->SetDisableHaptics(false);
	}
}

void FNorvaSettingsVibrationPreview::Play(float Strength)
{
	if (!(Strength > 0.0f))
	{
		CancelPending();
		return;
	}
	if (IsIntervalOver())
	{
		CancelPending();
		PlayNow(Strength);
		return;
	}
	PendingStrength = Strength;
	bPending = true;
	if (!TickerHandle.IsValid())
	{
		TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsVibrationPreview"), 0.0f, [this](float) { return TickPending(); });
	}
}

bool FNorvaSettingsVibrationPreview::TickPending()
{
	if (bPending && IsIntervalOver())
	{
		bPending = false;
		PlayNow(PendingStrength);
	}
	if (!bPending)
	{
		// Returning false removes this ticker.
		TickerHandle = FTSTicker::FDelegateHandle();
		return false;
	}
	return true;
}

void FNorvaSettingsVibrationPreview::CancelPending()
{
	bPending = false;
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle = FTSTicker::FDelegateHandle();
	}
}

void FNorvaSettingsVibrationPreview::PlayNow(float Strength)
{
	const ULocalPlayer* Player = LocalPlayer.Get();
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	if (!Controller)
	{
		return;
	}
	if (!Effect)
	{
		UForceFeedbackEffect* Pulse = NewObject<UForceFeedbackEffect>(GetTransientPackage(), UForceFeedbackEffect::StaticClass(), NAME_None, RF_Transient);
		Pulse->ChannelDetails.AddDefaulted();
		Effect.Reset(Pulse);
	}
	// The controller multiplies what plays by its force-feedback scale, which
	// the vibration setting lowers below the class default's (the controller's
	// full strength). So the pulse holds Strength divided by the share of the
	// full scale the controller runs at now: it is felt at Strength of full.
	const float FullScale = Controller->GetClass()->GetDefaultObject<APlayerController>()->ForceFeedbackScale;
	const float CurrentScale = Controller->ForceFeedbackScale;
	const float Wanted = FMath::Min(Strength, 1.0f);
	const float Amplitude = CurrentScale > 0.0f ? FMath::Clamp(Wanted * FullScale / CurrentScale, 0.0f, 1.0f) : Wanted;
	FRichCurve& Curve = *Effect->ChannelDetails[0].Curve.GetRichCurve();
	Curve.Reset();
	Curve.AddKey(0.0f, Amplitude);
	Curve.AddKey(PulseLength, Amplitude);

	FForceFeedbackParameters Params;
	Params.Tag = PulseTag;
	Params.bLooping = false;
	Params.bIgnoreTimeDilation = true;
	Params.bPlayWhilePaused = true;
	Controller->ClientPlayForceFeedback(Effect.Get(), Params);
	LastPlayTime = Clock();
}
